/*
 * Checks a named cache that holds values in memory and on disk, in a folder of its own name under
 * the caches directory. The file for a key is named by the key's MD5 digest, which DiskStore and
 * the tests share. A value found only on disk is taken into memory when it is read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SdkFixture.h"
#include "platform/os/Digest.h"
#include "platform/os/Sandbox.h"
#include "platform/sdk/Cache.h"
#include "platform/sdk/DiskStore.h"

namespace sdk::test {
namespace {

using CacheTest = SdkFixture;

TEST_F(CacheTest, ValuesLiveInMemoryAndOnDiskUntilRemoved) {
    Cache cache("ProvinceCache");
    cache.setObject({{"provinces", {"北京", "上海"}}}, "list");
    EXPECT_TRUE(cache.contains("list"));
    EXPECT_EQ(cache.diskCount(), 1u);

    Cache again("ProvinceCache");
    ASSERT_TRUE(again.object("list")) << "a new cache of the same name reads the disk";
    EXPECT_EQ((*again.object("list"))["provinces"][1], "上海");
    // Both reads above concern one key, so a single entry was taken into memory.
    EXPECT_EQ(again.memoryCount(), 1u);

    again.remove("list");
    EXPECT_FALSE(again.contains("list"));
    // Another new cache is asked, so the empty answer shows that the file went too.
    EXPECT_FALSE(Cache("ProvinceCache").object("list"));
}

TEST_F(CacheTest, RemoveAllClearsMemoryAndDisk) {
    auto& cache = Cache::shared();
    cache.setObject(1, "a");
    cache.setObject("two", "b");
    cache.removeAll();
    EXPECT_EQ(cache.memoryCount(), 0u);
    EXPECT_EQ(cache.diskCount(), 0u);
    EXPECT_FALSE(cache.object("a"));
}

TEST_F(CacheTest, ANameThatIsNoPlainFileNameStaysInMemory) {
    Cache escaping("../Documents");
    escaping.setObject(true, "flag");
    EXPECT_TRUE(escaping.object("flag"));
    EXPECT_EQ(escaping.diskCount(), 0u);
    // This is where the file would land if the name were used as a path.
    EXPECT_FALSE(std::filesystem::exists(os::Sandbox::caches() / "../Documents" / os::md5Hex("flag")));
}

TEST_F(CacheTest, DamagedEntriesReadAsMissing) {
    Cache cache("Damaged");
    cache.setObject({{"a", 1}}, "entry");
    // Points at the cache's own folder, so writing the same key overwrites the cache's file.
    DiskStore store([] { return os::Sandbox::caches() / "Damaged"; });
    ASSERT_TRUE(store.write("entry", "{not json"));
    // The intact value must leave memory first, or it could hide the damaged file.
    cache.removeAllFromMemory();
    EXPECT_FALSE(cache.object("entry"));
}

// Equal keys need equal digests for a file to be found again, and a key with slashes becomes a
// plain file name.
TEST(DiskStoreNames, KeysBecomeTheirDigest) {
    EXPECT_EQ(os::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(os::md5Hex("http://x/a.png"), os::md5Hex("http://x/a.png"));
    EXPECT_NE(os::md5Hex("http://x/a.png"), os::md5Hex("http://x/b.png"));
}

}  // namespace
}  // namespace sdk::test

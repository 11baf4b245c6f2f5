/*
 * Checks what each store holds after the program writing to it was killed. A test passes a store
 * name, a seed base and a reader to killAndReopen, which calls the reader after a kill and
 * compares its answer with the last write the program reported. A reader answers with a
 * generation, with none for a store no write has reached, or with the reason it is torn. Stores
 * that replace their contents get the generation from those contents; stores that add to them must
 * hold an unbroken run from chainFirst, and its last number is the answer.
 */
#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>

#include <gtest/gtest.h>

#include "KillFixture.h"
#include "KillGenerations.h"
#include "KillStoresContents.h"
#include "KillStoresFileReader.h"
#include "contacts/ClassContactStore.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "halyard/MTDatabase.h"
#include "halyard/VYMessage.h"
#include "halyard/VYMessageText.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImageCache.h"
#include "support/LoopbackServer.h"
#include "support/OggTestFiles.h"
#include "vtrexpress/VTREQueueFile.h"

namespace lumesca::test {
namespace {

namespace generations = kill_generations;

// Takes the text as one whole number: empty text, a trailing character or a value too large for
// long long gives nothing, so 12x is refused rather than read as 12.
std::optional<long long> killStoresNumber(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

// A property-list file that holds one record: never empty, never cut short, and the record whole. `list` is
// the file read as a property list, `value` the record the store gives back.
template <class Json>
StoredGeneration killStoresRecordIn(const std::filesystem::path& file,
                                    const std::optional<nlohmann::ordered_json>& list,
                                    const std::optional<Json>& value) {
    std::error_code error;
    // Only an absent file means that no write arrived; one that exists but cannot be parsed is
    // torn. The list may be missing in both cases, so this test has to come first.
    if (!std::filesystem::exists(file, error)) {
        return StoredGeneration::none();
    }
    if (!list) {
        return StoredGeneration::tornBecause(file.filename().string() + " is not a whole property list");
    }
    // A readable file without the record, or with an empty object in its place, counts as not yet
    // written rather than torn.
    if (!value || (value->is_object() && value->empty())) {
        return StoredGeneration::none();
    }
    const auto generation = generations::generationOfRecord(*value);
    return generation ? StoredGeneration::of(*generation)
                      : StoredGeneration::tornBecause("the record is not one whole write: " +
                                                      value->dump().substr(0, 200));
}

// The sizes are compared first, which keeps memcmp inside both buffers and makes a file that was
// cut short fail at once.
bool killStoresSameBytes(std::span<const std::uint8_t> bytes, const std::string& expected) {
    return bytes.size() == expected.size() && std::memcmp(bytes.data(), expected.data(), bytes.size()) == 0;
}

// Files named "<prefix><generation><suffix>" in Documents, one per write: each whole, and one for every write
// of the chain up to the last.
StoredGeneration killStoresFilesIn(KillStoresFileReader& files, const std::filesystem::path& home,
                                   const std::string& prefix, const std::string& suffix, long long chainFirst,
                                   const std::function<bool(std::span<const std::uint8_t>, long long)>& whole) {
    // A directory is listed in no fixed order, so a set sorts the generations for the check of the
    // run below.
    std::set<long long> written;
    std::error_code error;
    // With the error code passed in, a missing Documents folder makes an empty loop instead of an
    // exception, and the answer is none.
    for (const auto& entry : std::filesystem::directory_iterator(home / "Documents", error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(suffix)) {
            continue;
        }
        const auto generation = killStoresNumber(
            std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
        const auto bytes = files.read(entry.path());
        // The bytes lie in the reader's own buffer, so they are judged here, before the next read
        // replaces them. A name without a number and a file that cannot be opened count as torn
        // too.
        if (!generation || !bytes || !whole(*bytes, *generation)) {
            return StoredGeneration::tornBecause(name + " is a half file under its final name");
        }
        written.insert(*generation);
    }
    // Generations must follow one another from chainFirst. With chainFirst 601000, files 601000,
    // 601001 and 601003 fail at the third, where 601002 is expected: a later write must not
    // survive an earlier one that is lost.
    long long expected = chainFirst;
    for (const long long generation : written) {
        if (generation != expected++) {
            return StoredGeneration::tornBecause(prefix + std::to_string(generation) + " is out of turn");
        }
    }
    return written.empty() ? StoredGeneration::none() : StoredGeneration::of(*written.rbegin());
}

// The packets of an Ogg file that ends with its last whole page; nothing for a file with no page or a cut one.
std::optional<std::size_t> killStoresOggPackets(std::span<const std::uint8_t> bytes) {
    std::size_t trailing = 0;
    const auto pages = readOggPages(bytes, &trailing);
    // The result is nothing rather than zero, because an empty optional equals no number: the
    // callers' comparison then fails whatever count they expect.
    if (pages.empty() || trailing != 0) {
        return std::nullopt;
    }
    std::size_t packets = 0;
    for (const auto& page : pages) {
        packets += page.packets.size();
    }
    return packets;
}

class KillStoresTest : public KillFixture {
  protected:
    // One reader serves all the chains of a test, since the fixture outlives them.
    KillStoresFileReader files;
};

// The stores that fetch what they write fetch it from a server of this process: one in each worker would
// start its threads again for every kill.
class KillStoresFetchTest : public KillStoresTest {
  protected:
    // The routes are in place before the test body starts the first worker, which may ask for its
    // content at once.
    void SetUp() override {
        serve(generations::kDocumentPath, "application/pdf", &KillStoresContents::document);
        serve(generations::kPicturePath, "image/png", &KillStoresContents::picture);
    }

    // Hides the base's method of the same name, so the tests of this fixture also hand the kill
    // program the server's address, which is known only while the test runs.
    void killAndReopen(const std::string& store, std::uint64_t seedBase, const Reader& reader) {
        KillFixture::killAndReopen(store, seedBase, reader, {server_.baseUrl()});
    }

    // Declared before the server, whose threads read it until the server is gone.
    KillStoresContents contents;

  private:
    using Content = std::shared_ptr<const std::string> (KillStoresContents::*)(long long generation);

    // The handler outlives this call and keeps its own copies of contentType and content. The
    // member pointer picks the document or the picture, and the lock inside KillStoresContents
    // lets the checks ask for the same content meanwhile.
    void serve(const char* path, const char* contentType, Content content) {
        server_.on("GET", path, [this, contentType, content](const LoopbackRequest& request) {
            // A missing field becomes empty text, which is no number either, so both cases get the
            // 404 below.
            const auto generation =
                killStoresNumber(request.field(generations::kGenerationField).value_or(""));
            if (!generation) {
                return LoopbackResponse{.status = 404};
            }
            return LoopbackResponse{.body = *(contents.*content)(*generation), .contentType = contentType};
        });
    }

    LoopbackServer server_;
};

TEST_F(KillStoresTest, UserDefaultsHoldTheOldOrTheNewFile) {
    killAndReopen("defaults", 1, [](const std::filesystem::path&, long long) {
        // killAndReopen has reset the defaults before it calls this, so the values come from the
        // file the kill left and not from an earlier read.
        const auto defaults = os::UserDefaults::standard();
        const auto file = *defaults->file();
        // The file is parsed on its own as well, so a broken one is reported as torn even if the
        // store would show it as holding nothing.
        return killStoresRecordIn(file, os::PropertyList::readFile(file),
                                  defaults->object(generations::kDefaultsKey));
    });
}

TEST_F(KillStoresTest, TheSavedLoginRecordHoldsTheOldOrTheNewFile) {
    killAndReopen("plist", 101, [](const std::filesystem::path&, long long) {
        const auto file = LoginUserUtil::getPathOfSaveUserPlist();
        // The whole file is the record.
        const auto record = os::PropertyList::readFile(file);
        // Passed both as the list and as the record in it: an unreadable file is torn, an empty
        // dictionary is none.
        return killStoresRecordIn(file, record, record);
    });
}

TEST_F(KillStoresTest, TheStatisticsQueueLosesNoEventAndRepeatsNone) {
    killAndReopen("statistics", 201, [](const std::filesystem::path&, long long chainFirst) {
        const auto file = vtre::VTREQueueFile::inCaches();
        std::error_code error;
        if (!std::filesystem::exists(file.path(), error)) {
            return StoredGeneration::none();
        }
        const auto list = os::PropertyList::readFile(file.path());
        // The raw file is judged before readEvents is called, so a broken file is torn whatever
        // events that call would make of it.
        if (!list || !list->is_array()) {
            return StoredGeneration::tornBecause("the queue file is not a whole list");
        }
        long long expected = chainFirst;
        for (const auto& record : file.readEvents()) {
            const auto generation = generations::generationOfRecord(record);
            // A record that is no whole write has no generation, which differs from every number,
            // so this one comparison finds it as well as a gap or a repeat. With chainFirst
            // 201000, events 201000 and 201002 stop here as event 1.
            if (generation != expected) {
                return StoredGeneration::tornBecause("event " + std::to_string(expected - chainFirst) +
                                                     " of the queue is lost, repeated or torn");
            }
            ++expected;
        }
        // expected is one past the last event, and has not moved when the list is empty.
        return expected == chainFirst ? StoredGeneration::none() : StoredGeneration::of(expected - 1);
    });
}

TEST_F(KillStoresTest, AContactRefreshIsAllThereOrNotThere) {
    killAndReopen("contacts", 301, [](const std::filesystem::path& home, long long) {
        // Damage to the database file is looked for first, so it is named as such and not mistaken
        // for wrong rows.
        if (auto problems = integrityProblems(home / "Documents"); !problems.empty()) {
            return StoredGeneration::tornBecause(problems);
        }
        // Each group becomes one string, its id, a colon and its members' names joined by commas,
        // to be compared with those of classesOf. The order of members within a group therefore
        // counts.
        std::vector<std::string> stored;
        for (const auto& group : sqliteADO::queryAllGroupFromDB()) {
            std::string text = group->m_strGroupId + ":";
            for (std::size_t index = 0; index < group->m_arrMember.size(); ++index) {
                text += (index ? "," : "") + group->m_arrMember[index]->m_strName;
            }
            stored.push_back(text);
        }
        if (stored.empty()) {
            return StoredGeneration::none();
        }
        // The first class's id is "1034" followed by ten times the generation plus one.
        const auto classId =
            killStoresNumber(std::string_view(stored.front())
                                 .substr(std::string_view(ClassContactStore::kChatAppCode).size(),
                                         stored.front().find(':') - 4));
        // For generation 301000 the id is 10343010001; without its first four digits it is
        // 3010001, and taking one off and dividing by ten gives 301000 back. An id that is no
        // number gives -1, below the first write of any chain.
        const long long generation = classId ? (*classId - 1) / 10 : -1;
        auto expected = generations::classesOf(generation);
        // The order of the groups does not count. Sorting has to wait until the generation is
        // taken, since it may put another class in front.
        std::sort(stored.begin(), stored.end());
        std::sort(expected.begin(), expected.end());
        return stored == expected ? StoredGeneration::of(generation)
                                  : StoredGeneration::tornBecause("the classes are a mix: " + stored.front());
    });
}

TEST_F(KillStoresTest, ASentMessageRecordIsAllThereOrNotThere) {
    killAndReopen("sentrecord", 401, [](const std::filesystem::path& home, long long) {
        if (auto problems = integrityProblems(home / "Documents"); !problems.empty()) {
            return StoredGeneration::tornBecause(problems);
        }
        const auto info = sqliteADO::queryHomeAndSchoolSendInfo(generations::kSendType);
        // A record with an empty id counts as not written. This test also keeps the substr(1)
        // below within the text.
        if (!info || info->subjectiveId.empty()) {
            return StoredGeneration::none();
        }
        const auto generation = killStoresNumber(std::string_view(info->subjectiveId).substr(1));
        if (!generation) {
            return StoredGeneration::tornBecause("the record names no write: " + info->subjectiveId);
        }
        // The id names the write, and the fields compared here must equal what that same write
        // stores, so a value left from an earlier write shows up by its difference.
        const auto expected = generations::sendInfo(*generation);
        const bool whole =
            info->userIds == expected.userIds && info->userNames == expected.userNames &&
            info->classroomIds == expected.classroomIds && info->classroomNames == expected.classroomNames &&
            info->groupTypeIds == expected.groupTypeIds && info->userGroupTypes == expected.userGroupTypes &&
            info->groupTypes == expected.groupTypes && info->subjectiveName == expected.subjectiveName;
        return whole ? StoredGeneration::of(*generation)
                     : StoredGeneration::tornBecause("the record is torn");
    });
}

TEST_F(KillStoresTest, AChatMessageBurstIsAllThereOrNotThere) {
    killAndReopen("chat", 501, [](const std::filesystem::path& home, long long chainFirst) {
        if (auto problems = integrityProblems(home / "Documents"); !problems.empty()) {
            return StoredGeneration::tornBecause(problems);
        }
        // killAndReopen destroyed the database instance of this process, so the store is opened by
        // name again for each check.
        halyard::MTDatabase::initDatabaseWithName(std::string(generations::kChatStoreName));
        // Empty work that is waited for: what was queued on the database thread before it has
        // ended when the store is read.
        halyard::MTDatabase::dispatchOnDatabaseThread_synchronous([] {}, true);
        const auto store = halyard::MTDatabase::instance();
        const std::string key = halyard::VYMessage::conversationKey(0, generations::kChatPeer);
        // The burst counts and the unread count below need the whole conversation, so the limit
        // has to stay above the number of messages a chain can store.
        const auto messages = store->getMessageByConversationId_Limit_FistId(key, 100000, 0);
        if (messages.empty()) {
            return StoredGeneration::none();
        }
        // Oldest first: each burst whole, and every burst from the chain's first on.
        std::map<long long, int> bursts;
        for (const auto& message : messages) {
            const auto* text = dynamic_cast<const halyard::VYMessageText*>(message.get());
            const std::string body = text && text->messageText ? *text->messageText : "";
            const auto generation = killStoresNumber(std::string_view(body).substr(1, body.find('#') - 1));
            if (body.empty() || !generation) {
                return StoredGeneration::tornBecause("a stored message is not one of the bursts");
            }
            // Counting by generation shows a burst that was only partly stored as a count that is
            // too low.
            ++bursts[*generation];
        }
        long long expected = chainFirst;
        for (const auto& [generation, count] : bursts) {
            // The map goes through the generations in rising order. With chainFirst 501000, bursts
            // 501000 and 501002 fail at the second, where 501001 is expected; a burst in its turn
            // still fails if one message is missing or doubled.
            if (generation != expected || count != generations::burstSize(generation)) {
                return StoredGeneration::tornBecause("burst " + std::to_string(generation) + " holds " +
                                                     std::to_string(count) + " messages");
            }
            ++expected;
        }
        const auto conversation = store->getConversation(key);
        // The conversation's row is kept apart from the messages, so both must show the same
        // writes: it names the front message as its last and counts all of them as unread.
        if (!conversation || conversation->lastMid != messages.front()->msgID ||
            conversation->unReadCount != static_cast<std::int32_t>(messages.size())) {
            return StoredGeneration::tornBecause("the conversation does not match its messages");
        }
        return StoredGeneration::of(expected - 1);
    });
}

TEST_F(KillStoresTest, AVoiceNoteUnderItsNameIsWhole) {
    killAndReopen("voice", 601, [this](const std::filesystem::path& home, long long chainFirst) {
        return killStoresFilesIn(
            files, home, "voice-", ".spx", chainFirst,
            [](std::span<const std::uint8_t> bytes, long long generation) {
                // An Ogg Speex file opens with a header packet and a comment packet, hence the 2:
                // a note of 50 frames has to hold 52 packets.
                return killStoresOggPackets(bytes) ==
                       2 + static_cast<std::size_t>(generations::voiceFrames(generation));
            });
    });
}

TEST_F(KillStoresTest, AChatVoiceNoteUnderItsNameIsWhole) {
    // By default 200 kills at four to a chain make 50 chains, so the voice test uses seeds 601 to
    // 650 and this one begins right after them.
    killAndReopen("opus", 651, [this](const std::filesystem::path& home, long long chainFirst) {
        return killStoresFilesIn(
            files, home, "opus-", ".opus", chainFirst,
            [](std::span<const std::uint8_t> bytes, long long generation) {
                // opusPackets is the count for the whole file, so nothing is added to it here.
                return killStoresOggPackets(bytes) == generations::opusPackets(generation);
            });
    });
}

TEST_F(KillStoresFetchTest, ADownloadUnderItsNameIsWhole) {
    killAndReopen("download", 701, [this](const std::filesystem::path& home, long long chainFirst) {
        return killStoresFilesIn(
            files, home, "doc-", ".pdf", chainFirst,
            [this](std::span<const std::uint8_t> bytes, long long generation) {
                // The returned pointer lives until the comparison ends, so the text stays valid
                // even if another request drops it from the kept contents meanwhile.
                return killStoresSameBytes(bytes, *contents.document(generation));
            });
    });
}

TEST_F(KillStoresFetchTest, ACachedPictureIsWhole) {
    killAndReopen("images", 801, [this](const std::filesystem::path&, long long chainFirst) {
        // Files are named by the picture's URL, whose port changes with every run: compare the contents, each
        // file with one picture of the chain's first downloads that no other file matched.
        std::vector<std::filesystem::path> cached;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(
                 os::Sandbox::caches() / sdk::ImageCache::kFolderName, error)) {
            // Hidden files are no cached pictures; killAndReopen looks for leftovers of that kind
            // itself after this reader returns.
            if (!entry.path().filename().string().starts_with(".")) {
                cached.push_back(entry.path());
            }
        }
        std::vector<std::shared_ptr<const std::string>> unmatched;
        // Takes as many pictures as there are files: three files with chainFirst 801000 call for
        // 801000 to 801002. If 801001 were lost and 801003 present, that last file would match
        // none of them.
        for (long long generation = chainFirst; unmatched.size() < cached.size(); ++generation) {
            unmatched.push_back(contents.picture(generation));
        }
        for (const auto& file : cached) {
            const auto bytes = files.read(file);
            // Pictures already matched are null and are passed over. A file that could not be
            // opened has no bytes, matches nothing and is reported as torn.
            const auto match = std::ranges::find_if(unmatched, [&bytes](const auto& picture) {
                return bytes && picture && killStoresSameBytes(*bytes, *picture);
            });
            if (match == unmatched.end()) {
                return StoredGeneration::tornBecause("the cached pictures are not the whole ones downloaded");
            }
            // A picture can be used once only, so two files with the same content do not hide one
            // that is missing.
            match->reset();
        }
        // Every file has matched a different picture by now, so their number alone gives the last
        // generation: three files from 801000 on mean 801002.
        return cached.empty() ? StoredGeneration::none()
                              : StoredGeneration::of(chainFirst + static_cast<long long>(cached.size()) - 1);
    });
}

}  // namespace
}  // namespace lumesca::test

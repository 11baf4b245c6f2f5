// The program the kill tests run: for each kill it forks a worker that writes to one store of the client,
// through the client's own code, over and over, and says "committed <n>" once the n-th write has returned.
//
//     hardening_kill_child <store> [<base URL of the test's server>]
//
// The stores that fetch what they write (a download, a remote picture) fetch it from the test's server.

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include <spdlog/spdlog.h>

#include "KillGenerations.h"
#include "contacts/ClassContactStore.h"
#include "foundation/Logging.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/PinyinUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "halyard/MTDatabase.h"
#include "halyard/OggOpusWriter.h"
#include "halyard/VYChatManager.h"
#include "halyard/VYMessageText.h"
#include "media/voicenote/EncapsulatingDelegate.h"
#include "media/voicenote/Encapsulator.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ResumableDownload.h"
#include "platform/os/Bundle.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/sdk/WebImageManager.h"
#include "support/AddressSanitizer.h"
#include "support/KillRun.h"
#include "support/RealTimeWait.h"
#include "vtrexpress/VTREQueueIdentities.h"

namespace {

namespace generations = lumesca::test::kill_generations;

// Far more writes than any kill waits for: a program that is never killed still ends.
constexpr long long kKillChildWrites = 1000;

// Exit codes for a write the client refused: the test reports them as failures.
constexpr int kKillChildUsage = 2;
constexpr int kKillChildRefused = 3;

using lumesca::test::KillReport;

using KillChildWrite = std::function<bool(long long generation)>;

int killChildRun(const KillReport& report, long long first, const KillChildWrite& write) {
    for (long long generation = first; generation < first + kKillChildWrites; ++generation) {
        if (!write(generation)) {
            return kKillChildRefused;
        }
        report.committed(generation);
    }
    return 0;
}

// The first worker of a sandbox logs in; the others find the login there, as a client started again does.
void killChildLogIn() {
    if (lumesca::LoginUserUtil::userId() == generations::kUserId) {
        return;
    }
    lumesca::LoginUserUtil::writeDictionaryToPlist(
        {{"userId", generations::kUserId}, {"token", "token"}, {"userType", "1"}, {"userName", "李老师"}});
}

// The newest chat messages of one conversation arrive together and are stored in one transaction.
bool killChildChatBurst(long long generation) {
    const auto store = halyard::MTDatabase::instance();
    if (!store) {
        return false;
    }
    store->transaction([generation] {
        for (int index = 0; index < generations::burstSize(generation); ++index) {
            auto message = halyard::VYMessageText::initWithChatType_ToId_MessageText(
                0, generations::kChatPeer, generations::burstText(generation, index));
            message->fromid = generations::kUserId;
            halyard::VYChatManagerShared().addMessage_onCompleate(message, nullptr);
        }
    });
    return true;
}

// Records one voice note and waits until the writer says its last page is down.
class KillChildVoice : public lumesca::EncapsulatingDelegate {
  public:
    void encapsulatingOver(lumesca::Encapsulator&, const std::filesystem::path&) override { finish(true); }
    void encapsulatingFailed(lumesca::Encapsulator&, const std::filesystem::path&) override { finish(false); }

    bool record(long long generation) {
        const auto self = std::shared_ptr<KillChildVoice>(this, [](KillChildVoice*) {});
        lumesca::Encapsulator writer(os::Sandbox::documents() / generations::voiceFileName(generation));
        writer.setDelegete(self);
        {
            std::lock_guard lock(mutex_);
            over_.reset();
        }
        if (!writer.prepareForEncapsulating()) {
            return false;
        }
        const auto samples = generations::voiceSamples(generation);
        writer.inputPCMDataFromBuffer_size(samples.data(), samples.size() * sizeof(std::int16_t));
        writer.stopEncapsulating(false);
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return over_.has_value(); });
        return *over_;
    }

  private:
    void finish(bool complete) {
        {
            std::lock_guard lock(mutex_);
            over_ = complete;
        }
        changed_.notify_all();
    }

    std::mutex mutex_;  // guards over_
    std::condition_variable changed_;
    std::optional<bool> over_;
};

// Records one chat voice note, frame by frame as the recorder hands them over.
bool killChildOpus(long long generation) {
    halyard::OggOpusWriter writer;
    if (writer.open(os::Sandbox::documents() / generations::opusFileName(generation)) != 1) {
        return false;
    }
    const auto samples = generations::voiceSamples(generation);
    const std::size_t frame = halyard::OggOpusWriter::kFrameSamples;
    for (std::size_t at = 0; at < samples.size(); at += frame) {
        const std::size_t count = std::min(frame, samples.size() - at);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data() + at);
        if (writer.writeFrame(std::span(bytes, count * sizeof(std::int16_t))) != 1) {
            return false;
        }
    }
    return writer.close();
}

// Downloads a document from the test's server, as the document library does.
bool killChildDownload(const std::string& server, const std::shared_ptr<net::HttpClient>& client,
                       long long generation) {
    std::optional<bool> succeeded;
    const auto download = net::ResumableDownload::start(
        client, server + generations::servedTarget(generations::kDocumentPath, generation),
        os::Sandbox::documents() / generations::documentFileName(generation),
        net::ResumableDownload::Start::Fresh, nullptr,
        [&succeeded](const net::HttpResponse& response) { succeeded = response.succeeded(); });
    return lumesca::test::runMainLoopUntil([&succeeded] { return succeeded.has_value(); }) && *succeeded;
}

// Loads a remote picture from the test's server through the image cache, which downloads it and keeps its
// bytes on the disk.
bool killChildPicture(const std::string& server, long long generation) {
    std::optional<bool> loaded;
    sdk::WebImageManager::shared().load(
        server + generations::servedTarget(generations::kPicturePath, generation),
        [&loaded](const sdk::WebImageOutcome& outcome) { loaded = outcome.image != nullptr; });
    return lumesca::test::runMainLoopUntil([&loaded] { return loaded.has_value(); }) && *loaded;
}

// Builds what the client builds once per process, before the first worker, for every worker to inherit:
// a kill in the middle of it tests nothing.
void killChildPrepare(const std::string& store) {
    os::Bundle::main();
    // A worker's standard error goes nowhere: its log lines are not even formatted.
    lumesca::Logging::formatter();
    spdlog::default_logger()->set_level(spdlog::level::off);
    if (store == "contacts") {
        // The members' names are stored with their pinyin, whose transliterator takes long to build.
        lumesca::PinyinUtil::transChineseStringToPingyin("班");
    }
}

std::map<std::string, std::function<int(const KillReport&, long long)>> killChildStores(
    const std::string& server) {
    return {
        {"defaults",
         [](const KillReport& report, long long first) {
             const auto defaults = os::UserDefaults::standard();
             return killChildRun(report, first, [&defaults](long long generation) {
                 return defaults->setObject(generations::kDefaultsKey, generations::record(generation));
             });
         }},
        {"plist",
         [](const KillReport& report, long long first) {
             return killChildRun(report, first, [](long long generation) {
                 return lumesca::LoginUserUtil::saveUserToAutoPlist(generations::record(generation));
             });
         }},
        {"statistics",
         [](const KillReport& report, long long first) {
             vtre::VTREQueueIdentities identities;
             return killChildRun(report, first, [&identities](long long generation) {
                 identities.append(vtre::VTREQueueFile::inCaches(), generations::record(generation));
                 return true;
             });
         }},
        {"contacts",
         [](const KillReport& report, long long first) {
             killChildLogIn();
             return killChildRun(report, first, [](long long generation) {
                 return lumesca::ClassContactStore::storeGroupList(generations::groupList(generation));
             });
         }},
        {"sentrecord",
         [](const KillReport& report, long long first) {
             killChildLogIn();
             return killChildRun(report, first, [](long long generation) {
                 return lumesca::sqliteADO::saveHomeAndSchoolSendInfo(generations::sendInfo(generation));
             });
         }},
        {"chat",
         [](const KillReport& report, long long first) {
             halyard::MTDatabase::initDatabaseWithName(std::string(generations::kChatStoreName));
             return killChildRun(report, first, killChildChatBurst);
         }},
        {"opus", [](const KillReport& report,
                    long long first) { return killChildRun(report, first, killChildOpus); }},
        {"download",
         [server](const KillReport& report, long long first) {
             const auto client = std::make_shared<net::HttpClient>();
             return killChildRun(report, first, [&server, &client](long long generation) {
                 return killChildDownload(server, client, generation);
             });
         }},
        {"images",
         [server](const KillReport& report, long long first) {
             sdk::ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>());
             return killChildRun(report, first, [&server](long long generation) {
                 return killChildPicture(server, generation);
             });
         }},
        {"voice",
         [](const KillReport& report, long long first) {
             KillChildVoice voice;
             return killChildRun(report, first,
                                 [&voice](long long generation) { return voice.record(generation); });
         }},
    };
}

}  // namespace

#ifdef LUMESCA_ADDRESS_SANITIZER
// A worker shows what a kill leaves on disk; the test reads that back under every check of the sanitizers.
// Each worker is a fork, and every page it writes is copied or cleared for it first: the stack the sanitizer
// records for each allocation, the freed memory it holds back and the bytes it fills and poisons new memory
// with add pages to every kill, so the workers go without them.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=0:quarantine_size_mb=0:max_malloc_fill_size=0:poison_heap=0:detect_leaks=0";
}
#endif

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        return kKillChildUsage;
    }
    const auto stores = killChildStores(argc == 3 ? argv[2] : "");
    const auto store = stores.find(argv[1]);
    if (store == stores.end()) {
        return kKillChildUsage;
    }
    killChildPrepare(argv[1]);
    return lumesca::test::serveKills(
        [&store](const KillReport& report, const std::filesystem::path& home, long long first) {
            os::Sandbox::setHome(home);
            return store->second(report, first);
        });
}

// The program the kill tests run: for each kill it forks a worker that writes to one store of the client,
// through the client's own code, over and over, and says "committed <n>" once the n-th write has returned.
//
//     hardening_kill_child <store>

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

#include "KillGenerations.h"
#include "contacts/ClassContactStore.h"
#include "foundation/LoginUserUtil.h"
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
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/sdk/WebImageManager.h"
#include "support/KillRun.h"
#include "support/LoopbackServer.h"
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

void killChildLogIn() {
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

// Downloads a document from a server of this process, as the document library does.
bool killChildDownload(lumesca::test::LoopbackServer& server, const std::shared_ptr<net::HttpClient>& client,
                       long long generation) {
    const std::string path = "/" + generations::documentFileName(generation);
    server.on("GET", path, [generation](const lumesca::test::LoopbackRequest&) {
        return lumesca::test::LoopbackResponse{.body = generations::document(generation),
                                               .contentType = "application/pdf"};
    });
    std::optional<bool> succeeded;
    const auto download = net::ResumableDownload::start(
        client, server.url(path), os::Sandbox::documents() / generations::documentFileName(generation),
        net::ResumableDownload::Start::Fresh, nullptr,
        [&succeeded](const net::HttpResponse& response) { succeeded = response.succeeded(); });
    return lumesca::test::runMainLoopUntil([&succeeded] { return succeeded.has_value(); }) && *succeeded;
}

// Loads a remote picture through the image cache, which downloads it and keeps its bytes on the disk.
bool killChildPicture(lumesca::test::LoopbackServer& server, long long generation) {
    const std::string path = generations::picturePath(generation);
    server.on("GET", path, [generation](const lumesca::test::LoopbackRequest&) {
        return lumesca::test::LoopbackResponse{.body = generations::picture(generation),
                                               .contentType = "image/png"};
    });
    std::optional<bool> loaded;
    sdk::WebImageManager::shared().load(server.url(path), [&loaded](const sdk::WebImageOutcome& outcome) {
        loaded = outcome.image != nullptr;
    });
    return lumesca::test::runMainLoopUntil([&loaded] { return loaded.has_value(); }) && *loaded;
}

std::map<std::string, std::function<int(const KillReport&, long long)>> killChildStores() {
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
                 return lumesca::ClassContactStore::storeGroupList(generations::groupList(generation),
                                                                   generations::kUserId);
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
        {"opus",
         [](const KillReport& report, long long first) { return killChildRun(report, first, killChildOpus); }},
        {"download",
         [](const KillReport& report, long long first) {
             lumesca::test::LoopbackServer server;
             const auto client = std::make_shared<net::HttpClient>();
             return killChildRun(report, first, [&server, &client](long long generation) {
                 return killChildDownload(server, client, generation);
             });
         }},
        {"images",
         [](const KillReport& report, long long first) {
             lumesca::test::LoopbackServer server;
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

int main(int argc, char** argv) {
    if (argc != 2) {
        return kKillChildUsage;
    }
    const auto stores = killChildStores();
    const auto store = stores.find(argv[1]);
    if (store == stores.end()) {
        return kKillChildUsage;
    }
    return lumesca::test::serveKills(
        [&store](const KillReport& report, const std::filesystem::path& home, long long first) {
            os::Sandbox::setHome(home);
            return store->second(report, first);
        });
}

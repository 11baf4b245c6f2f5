#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "WeekFixture.h"
#include "chat/ChatScreenEntry.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/Logging.h"
#include "frame/MainTabBarViewController.h"
#include "halyard/IMLog.h"
#include "halyard/IMLogFiles.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Sandbox.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "vtrexpress/VTRExpressService.h"

namespace lumesca::test {
namespace {

// LUMESCA_WEEK_HEAP_PROFILE prints the live heap by allocation site at the end of each day (under
// AddressSanitizer), to find what grows: compare the first day's with the last.
//
// CI's week: seven days in steps of five simulated minutes, shorter than the chat connection's keep-alive so
// that each ping is answered before the clock moves on. LUMESCA_WEEK_DAYS runs a longer one locally, and
// LUMESCA_WEEK_SEED replays the outages and sends of the seed a failing run printed.
constexpr unsigned kWeekDaysInCi = 7;
constexpr std::uint64_t kWeekSeedInCi = 20261212;
constexpr double kWeekStepSeconds = 300;

std::uint64_t weekSetting(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    std::uint64_t value = 0;
    if (text == nullptr) {
        return fallback;
    }
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc() && end == view.data() + view.size() ? value : fallback;
}

// What the run counts at the end of a day, when the hour's work is over and every server is up.
struct WeekDayFigures {
    std::size_t residentBytes = 0;
    std::optional<std::size_t> liveHeapBytes;
    std::size_t mainLoopTasks = 0;
    std::size_t observers = 0;
};

// What happens within one hour, by minute: outages of the broker, the gateway or the statistics collector,
// the parent's sends, cuts of the teacher's connection alone and acknowledgements lost with one. Outages
// start after minute 10 and end by minute 50, so every hour begins with the servers up and the client back.
struct WeekEvent {
    enum class Kind {
        BrokerDown,
        BrokerUp,
        GatewayDown,
        GatewayUp,
        CollectorDown,
        CollectorUp,
        ParentSends,
        ClientCut,
        AckLost
    };
    double minute = 0;
    Kind kind = Kind::ParentSends;
};

std::vector<WeekEvent> weekHourEvents(std::mt19937_64& random) {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_real_distribution<double> start(10.0, 30.0);
    std::uniform_real_distribution<double> length(1.0, 20.0);
    std::uniform_real_distribution<double> anyMinute(1.0, 55.0);
    std::vector<WeekEvent> events;
    if (chance(random) < 0.2) {
        const double from = start(random);
        events.push_back({from, WeekEvent::Kind::BrokerDown});
        events.push_back({from + length(random), WeekEvent::Kind::BrokerUp});
    }
    if (chance(random) < 0.2) {
        const double from = start(random);
        events.push_back({from, WeekEvent::Kind::GatewayDown});
        events.push_back({from + length(random), WeekEvent::Kind::GatewayUp});
    }
    if (chance(random) < 0.15) {
        const double from = start(random);
        events.push_back({from, WeekEvent::Kind::CollectorDown});
        events.push_back({from + length(random), WeekEvent::Kind::CollectorUp});
    }
    if (chance(random) < 0.1) {
        events.push_back({anyMinute(random), WeekEvent::Kind::ClientCut});
    }
    if (chance(random) < 0.1) {
        events.push_back({anyMinute(random), WeekEvent::Kind::AckLost});
    }
    if (chance(random) < 0.6) {
        events.push_back({anyMinute(random), WeekEvent::Kind::ParentSends});
    }
    std::ranges::stable_sort(events, {}, &WeekEvent::minute);
    return events;
}

// The screens a person opens and leaves again during the day, with what each is handed before it shows.
struct WeekScreen {
    const char* className;
    std::function<void(ui::ViewController&)> configure;
};

void weekChatWithParent(ui::ViewController& screen) {
    if (auto* entry = dynamic_cast<ChatScreenEntry*>(&screen)) {
        auto row = std::make_shared<ADTChatMessage>();
        row->m_chatId = WeekFixture::kParentChatAccount;
        row->m_oppositeChaterId = WeekFixture::kParentChatAccount;
        entry->initWithMsg(row);
    }
}

void weekChatListWithBack(ui::ViewController& screen) {
    if (auto* entry = dynamic_cast<ChatScreenEntry*>(&screen)) {
        entry->initWithBack(true);
    }
}

const std::vector<WeekScreen>& weekScreens() {
    static const std::vector<WeekScreen> screens{
        {"ChatMainViewController", weekChatWithParent},
        {"ChatListViewController", weekChatListWithBack},
        {"ContactViewController", nullptr},
        {"SearchFriendViewController", nullptr},
        {"FeedbackViewController", nullptr},
        {"NotificationListViewController", nullptr},
    };
    return screens;
}

class WeekTest : public WeekFixture {
  protected:
    WeekDayFigures figuresNow() {
        os::RunLoop::main().runPending();
        return {residentBytes(), liveHeapBytes(), os::RunLoop::main().pendingCount(),
                os::NotificationCenter::defaultCenter().observerCount()};
    }

    // Opens the screen over the tab root, lets it run a while, and goes back: the screen must be gone and
    // have taken every timer and observer of its own along.
    void openAndLeave(const WeekScreen& screen, unsigned hour) {
        const auto navigation = rootNavigation();
        ASSERT_TRUE(navigation);
        pass(5, 5);
        const auto before = figuresNow();
        std::weak_ptr<ui::ViewController> opened;
        {
            auto controller = ui::ClassRegistry::shared().createController(screen.className);
            ASSERT_TRUE(controller) << screen.className;
            if (screen.configure) {
                screen.configure(*controller);
            }
            opened = controller;
            navigation->pushViewController(controller, false);
        }
        pass(30, 30);
        navigation->popViewController(false);
        // What the screen asked of the servers may still be answering, and the answers' one-off tasks (a
        // refresh that ends a moment later) run out on the clock; a timer it left behind never does.
        WeekDayFigures after;
        const bool cleanedUp = driveUntil([&] {
            after = figuresNow();
            return opened.expired() && after.observers == before.observers &&
                   after.mainLoopTasks <= before.mainLoopTasks;
        });
        EXPECT_TRUE(cleanedUp) << screen.className << " left at hour " << hour;
        EXPECT_TRUE(opened.expired()) << screen.className << " left at hour " << hour << " is still alive";
        EXPECT_EQ(after.observers, before.observers) << screen.className << " left at hour " << hour;
        // Fewer is fine: the launch's last one-off tasks may end meanwhile.
        EXPECT_LE(after.mainLoopTasks, before.mainLoopTasks)
            << screen.className << " left at hour " << hour << "; the next task is due in "
            << os::RunLoop::main().nextDeadline().value_or(now()) - now() << " seconds";
    }

    void runHour(unsigned hour, std::mt19937_64& random) {
        const double hourStart = now();
        const auto passToMinute = [&](double minute) {
            if (const double left = hourStart + minute * 60 - now(); left > 0) {
                pass(left, kWeekStepSeconds);
            }
        };
        const auto root = tabRoot();
        ASSERT_TRUE(root);
        root->selectWithIndex(hour % MainTabBarViewController::kTabCount);
        recordBehaviour(fmt::format("week-hour-{}", hour));
        takeCollected();
        ASSERT_NO_FATAL_FAILURE(openAndLeave(weekScreens()[hour % weekScreens().size()], hour));
        // The hour's upload has its reply before the hour's minutes pass, as on a phone.
        ASSERT_TRUE(finishUploads()) << "hour " << hour;
        for (const auto& event : weekHourEvents(random)) {
            passToMinute(event.minute);
            switch (event.kind) {
                case WeekEvent::Kind::BrokerDown:
                    setBrokerDown(true);
                    ++brokerOutages;
                    break;
                case WeekEvent::Kind::BrokerUp:
                    setBrokerDown(false);
                    // The parent was quicker to reconnect than the teacher.
                    sendFromParent(hour);
                    break;
                case WeekEvent::Kind::GatewayDown:
                    setGatewayDown(true);
                    ++gatewayOutages;
                    break;
                case WeekEvent::Kind::GatewayUp:
                    setGatewayDown(false);
                    break;
                case WeekEvent::Kind::CollectorDown:
                    // An outage begins and ends between uploads, never in the middle of one.
                    ASSERT_TRUE(finishUploads()) << "hour " << hour;
                    collector.setOffline(true);
                    ++collectorOutages;
                    // This one meets the outage for sure: it stays queued and goes out with the next hour's.
                    recordBehaviour(fmt::format("week-hour-{}-outage", hour));
                    ASSERT_TRUE(finishUploads()) << "hour " << hour;
                    break;
                case WeekEvent::Kind::CollectorUp:
                    ASSERT_TRUE(finishUploads()) << "hour " << hour;
                    collector.setOffline(false);
                    break;
                case WeekEvent::Kind::ClientCut:
                    broker.dropClient(kTeacherChatAccount);
                    sendFromParent(hour);
                    break;
                case WeekEvent::Kind::ParentSends:
                    sendFromParent(hour);
                    break;
                case WeekEvent::Kind::AckLost:
                    // The teacher's acknowledgement never arrives: the broker sends the message again after
                    // the reconnect, marked as a duplicate.
                    broker.dropAtPacket(1);
                    sendFromParent(hour);
                    ++acksLost;
                    break;
            }
        }
        passToMinute(60);
    }

    // A behaviour event as the app records one, named so that the collector's copies can be counted.
    void recordBehaviour(const std::string& name) {
        behaviours.push_back(name);
        vtre::VTRExpressService::statisticsWithParams(
            {{"appId", "113"}, {"actionId", "113002"}, {"objectId", name}, {"objectName", "tab"}});
    }

    // Counts what the collector received since the last call and lets it forget it.
    void takeCollected() {
        for (const auto& batch : collector.takeBatches()) {
            ++uploads;
            for (const auto& event : batch.events.is_array() ? batch.events : nlohmann::json::array()) {
                if (event.is_object()) {
                    ++collected[event.value("objectId", "")];
                }
            }
        }
    }

    void sendFromParent(unsigned hour) {
        sent.push_back(fmt::format("第{}小时的第{}条消息", hour, sent.size()));
        parentSends(sent.back());
    }

    std::vector<std::string> sent;
    std::vector<std::string> behaviours;
    std::map<std::string, std::size_t> collected;
    std::size_t uploads = 0;
    unsigned brokerOutages = 0;
    unsigned gatewayOutages = 0;
    unsigned collectorOutages = 0;
    unsigned acksLost = 0;
};

std::uintmax_t weekLargestFile(const std::filesystem::path& folder, const std::string& prefix, std::size_t& count) {
    std::uintmax_t largest = 0;
    count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().filename().string().starts_with(prefix)) {
            ++count;
            largest = std::max(largest, entry.file_size());
        }
    }
    return largest;
}

TEST_F(WeekTest, AWeekOfPollsChatAndOutagesLosesNoMessageAndGrowsNothing) {
    const auto days = static_cast<unsigned>(weekSetting("LUMESCA_WEEK_DAYS", kWeekDaysInCi));
    const std::uint64_t seed = weekSetting("LUMESCA_WEEK_SEED", kWeekSeedInCi);
    RecordProperty("seed", std::to_string(seed));
    RecordProperty("days", std::to_string(days));
    std::cout << "week of " << days << " days, LUMESCA_WEEK_SEED=" << seed << " reruns it\n";
    std::mt19937_64 random(seed);

    ASSERT_NO_FATAL_FAILURE(launchAndLogIn());
    std::vector<WeekDayFigures> daily;
    for (unsigned day = 0; day < days; ++day) {
        for (unsigned hour = 0; hour < 24; ++hour) {
            ASSERT_NO_FATAL_FAILURE(runHour(day * 24 + hour, random)) << "seed " << seed;
        }
        ASSERT_TRUE(quiesce([] { return true; })) << "day " << day + 1 << ", seed " << seed;
        // A reply that came late on a busy machine may still have a one-off task on the clock (a refresh that
        // ends a moment later): it runs out, where a task that each day leaves behind never does.
        WeekDayFigures endOfDay = figuresNow();
        if (!daily.empty()) {
            driveUntil([&] {
                endOfDay = figuresNow();
                return endOfDay.mainLoopTasks <= daily.front().mainLoopTasks;
            });
        }
        daily.push_back(endOfDay);
        if (std::getenv("LUMESCA_WEEK_HEAP_PROFILE") != nullptr) {
            std::cout << "live heap by allocation site at the end of day " << day + 1 << ":\n" << std::flush;
            printLiveHeapProfile();
        }
        const auto& figures = daily.back();
        std::cout << fmt::format("day {}: resident {} KiB, live heap {} KiB, main-loop tasks {}, observers {}\n",
                                 day + 1, figures.residentBytes / 1024,
                                 figures.liveHeapBytes ? *figures.liveHeapBytes / 1024 : 0, figures.mainLoopTasks,
                                 figures.observers);
    }

    ASSERT_TRUE(quiesce([&] {
        return std::ranges::all_of(sent, [&](const std::string& text) { return storedCopiesOf(text) >= 1; });
    })) << "seed " << seed;
    for (const auto& text : sent) {
        EXPECT_EQ(storedCopiesOf(text), 1u) << text << ", seed " << seed;
    }
    // Events queued while the collector was away go out with the next one.
    recordBehaviour("week-end");
    ASSERT_TRUE(quiesce([] { return true; }));
    takeCollected();
    for (const auto& name : behaviours) {
        EXPECT_EQ(collected[name], 1u) << name << ", seed " << seed;
    }
    RecordProperty("messages", std::to_string(sent.size()));
    RecordProperty("brokerOutages", std::to_string(brokerOutages));
    RecordProperty("gatewayOutages", std::to_string(gatewayOutages));
    RecordProperty("collectorOutages", std::to_string(collectorOutages));
    RecordProperty("acknowledgementsLost", std::to_string(acksLost));
    RecordProperty("statisticsUploads", std::to_string(uploads));
    std::cout << fmt::format(
        "{} messages ({} acknowledgements lost), {} broker, {} gateway and {} collector outages, {} statistics "
        "uploads\n",
        sent.size(), acksLost, brokerOutages, gatewayOutages, collectorOutages, uploads);

    const auto& first = daily.front();
    const auto& last = daily.back();
    RecordProperty("residentDay1", std::to_string(first.residentBytes));
    RecordProperty("residentLastDay", std::to_string(last.residentBytes));
    EXPECT_EQ(last.observers, first.observers);
    // Fewer is fine: the first day's count may still hold one of the launch's one-off tasks.
    EXPECT_LE(last.mainLoopTasks, first.mainLoopTasks);
    // Day 7 against day 1, in a longer run too: a shorter one compares days that still hold the launch's
    // one-off growth, and a longer one adds what fills up to its limit over weeks (SQLite's page caches, the
    // analytics record) and what the test itself keeps of its days (the messages it sent, what the chat
    // server and the kit's listener recorded); the last day's figures are reported.
    if (days >= kWeekDaysInCi) {
        const auto& seventh = daily[kWeekDaysInCi - 1];
        // Under AddressSanitizer the resident figure is mostly the sanitizer's own shadow and quarantine,
        // which fill up over the run whatever the client does: there the allocator's count of live heap
        // bytes stands for it, and leaks that never come back are LeakSanitizer's at the end.
        if (first.liveHeapBytes && seventh.liveHeapBytes) {
            RecordProperty("liveHeapDay1", std::to_string(*first.liveHeapBytes));
            RecordProperty("liveHeapDay7", std::to_string(*seventh.liveHeapBytes));
            EXPECT_LE(static_cast<double>(*seventh.liveHeapBytes), static_cast<double>(*first.liveHeapBytes) * 1.10);
        } else {
            EXPECT_LE(static_cast<double>(seventh.residentBytes), static_cast<double>(first.residentBytes) * 1.10);
        }
    }

    // Every log is held to its rotation.
    halyard::IMLogFlush();
    std::size_t files = 0;
    const auto largestLog = weekLargestFile(Logging::logDirectory(os::Sandbox::documents()), "lumesca", files);
    RecordProperty("logFiles", std::to_string(files));
    RecordProperty("largestLogFile", std::to_string(largestLog));
    std::cout << fmt::format("{} log files, the largest {} KiB\n", files, largestLog / 1024);
    EXPECT_LE(largestLog, Logging::kMaxFileSize);
    EXPECT_LE(files, Logging::kMaxFiles + 1);
    const auto largestChatLog = weekLargestFile(os::Sandbox::documents(), "application-", files);
    // The run's file stops at its limit with one last line saying so.
    constexpr std::string_view kChatLogFullNote = "log file limit reached: later lines go to the console only\n";
    EXPECT_LE(largestChatLog, halyard::IMLogFiles::kDefaultByteLimit + kChatLogFullNote.size());
    EXPECT_LE(files, static_cast<std::size_t>(halyard::IMLogFiles::kKeptRuns));
}

}  // namespace
}  // namespace lumesca::test

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class View;
class ViewController;
}  // namespace ui

namespace lumesca::test {

class ChangeAnswerFixture;

// A page that sent its change and covers itself with its waiting view until the answer.
struct WaitingPage {
    std::shared_ptr<ui::ViewController> page;
    // What a person could press on the page's own navigation bar, its way back first: none takes a tap
    // while the change is out, and the way back leaves the page once the answer came.
    std::vector<std::shared_ptr<ui::View>> bar;
    // The button that confirms the way back, where the page asks first (a composer with unsent work).
    std::string leaveConfirmation;
};

// A row of the wait table: one change command whose sending page cannot be left before its answer. `send`
// opens the page on the stage as a person would and sends the change from it.
struct WaitRow {
    std::string name;
    std::string command;
    std::function<WaitingPage(ChangeAnswerFixture&)> send;
};

// Each feature's wait rows, in its own file.
std::vector<WaitRow> accountWaitRows();
std::vector<WaitRow> classSpaceWaitRows();
std::vector<WaitRow> circleWaitRows();
std::vector<WaitRow> classLifeWaitRows();
std::vector<WaitRow> messageWaitRows();

// The first view under `root`, in tree order, that a screen reader calls `label`; null where none is.
std::shared_ptr<ui::View> labelledView(const std::shared_ptr<ui::View>& root, std::string_view label);

// A person picks one photo in the album picker `presenter` shows, which the phone's album holds from now on;
// false where no picker shows or it stays.
bool pickAlbumPhoto(ChangeAnswerFixture& stage, ui::ViewController& presenter);

}  // namespace lumesca::test

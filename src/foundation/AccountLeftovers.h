#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

namespace lumesca {

// Everything an account writes where the next account on this phone could read it, in one list. A value
// kept as AccountScoped reads as empty in another scope by itself and is not named here; everything else
// is, and AccountScope::end empties it all: a logout (or the next login) cuts it on the phone, whatever a
// server answers later.
//
// The standard user defaults' keys are named below and removed; what lives in memory (a screen's fields,
// a manager's cache, the chat kit's identity) registers an emptier under its name in the list, held for as
// long as its owner lives. Main thread only.
//
// An emptier runs only while its registration stands, and never holds its owner: an owner the end itself
// lets go of (a screen whose last holder was a request the end cancels) is gone before its turn, and its
// step does not run. So a step is registered in one of two shapes, and neither can hold an owner by a bare
// pointer: one of an owner's own operations, the owner held weakly and looked up when the step's turn comes;
// or a plain function of no one (a lambda that captures nothing), for what is reached by name (a singleton).
enum class AccountLeftover {
    // Work an account started that must not run on for the next person: each stops at the end.
    DocumentDownloads,  // the document library's transfers, running or paused, and their unfinished files
    VoicePlayback,      // the voice note playing
    VoiceRecording,     // the voice note being recorded
    VideoPlayback,      // the video playing full screen, and its stream
    ApiRequests,        // the API client's requests under way: uploads, downloads into the user's folder
    PictureDownloads,   // the remote pictures the account's screens asked for
    // What an account leaves behind, emptied at the end.
    LoginFormSecrets,  // the login screen's password and code rows and its stored-digest flag
    DocumentQuota,     // the document library's free-download count
    ClassThemes,       // the class feed's themes, by class
    AvatarChange,      // a profile avatar change under way
    ComposerSends,     // a homework, notice or office send under way
    // What an account runs, stopped when it leaves (each registered by whoever starts it):
    NewMessagePoll,  // the new-message poll and its classes, or it asks for the last account's
                     // classes with the next account's token
    ChatLogin,       // the chat server's login, which would keep taking the last account's messages,
                     // and the kit's user id and topic prefix, which stamp every outgoing message: the
                     // chat manager logs itself out, once, before its store closes
    FlowAccount,     // the number and password a registration, joining or opening flow was about,
                     // which would bill or name that account in the next session
    ChatStore,       // the chat kit's open store of the account's conversations and messages
    ReplyWaits,      // what a screen that outlives the account (the login screen) shows while a request
                     // of the account is out: the end cancels the request, and the wait ends quietly
    ActionPresses,   // the orders and adds on their way, one per item: the next person presses at once
};

class AccountLeftovers {
  public:
    // The account's own keys in the standard user defaults.
    //
    // Not named, and why: the keys every login writes afresh before anything reads them ("account", the
    // number the login screen keeps; "ACCOUNT_TYPE", "IS_TELMORA", the user id, school type, role and
    // origin; the selected child; the city of the verified account, written before the login ends the
    // scope), the session token (emptied by every logout), the phone's own ("IS_FIRST_LAUNCH", the push
    // device token, the server type, the splash picture, the sound and vibration switches, the tab tips),
    // keys named by the user id (the class-network tip, the chat tokens) and per-user suites.
    static constexpr std::array<std::string_view, 11> kStandardDefaultsKeys{
        "KEY_ISOPEN_LATTICE",    // the class-network plan state of the person's classes
        "DYNAMIC_TOPIC",         // a class theme's title, as an older run stored it
        "DYNAMIC_CONTENT",       // a class theme's text, as an older run stored it
        "password",              // the digest the server accepts as the person's password
        "userHeadImageUrl",      // the person's avatar link, once they changed it
        "KEY_CALL_ID",           // the contact the person last called, reported when the call ends
        "KEY_CALL_TYPE",         //   ...its user type
        "KEY_CALL_PHONENUMBER",  //   ...and the number dialled
        "selectID",              // the contacts tab's class: its id (its list load writes the three again)
        "selectStr",             //   ...its school and class name
        "selectStuNum",          //   ...and its student count
    };

    // Keeps one emptier registered while it lives.
    class Registration {
      public:
        Registration() = default;
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

      private:
        friend class AccountLeftovers;
        struct Emptiers;
        Registration(std::weak_ptr<Emptiers> emptiers, std::uint64_t id)
            : emptiers_(std::move(emptiers)), id_(id) {}
        void release();

        std::weak_ptr<Emptiers> emptiers_;
        std::uint64_t id_ = 0;
    };

    static AccountLeftovers& shared();

    // `owner`'s `step` runs at every end of an account scope while the registration it returns lives and
    // `owner` is still there; the registration holds `owner` weakly.
    template <class Owner, class StepOf>
    requires std::derived_from<Owner, StepOf>
    [[nodiscard]] Registration whenAccountEnds(AccountLeftover what, std::weak_ptr<Owner> owner,
                                               void (StepOf::*step)()) {
        return registered(what, [owner = std::move(owner), step] {
            if (const auto held = owner.lock()) {
                (held.get()->*step)();
            }
        });
    }
    template <class Owner, class StepOf>
    requires std::derived_from<Owner, StepOf>
    [[nodiscard]] Registration whenAccountEnds(AccountLeftover what, const std::shared_ptr<Owner>& owner,
                                               void (StepOf::*step)()) {
        return whenAccountEnds(what, std::weak_ptr<Owner>(owner), step);
    }
    // `empty` runs at every end of an account scope while the registration it returns lives.
    [[nodiscard]] Registration whenAccountEnds(AccountLeftover what, void (*empty)());

    // Removes the keys above and runs every emptier registered when it starts whose registration still
    // stands at its turn; AccountScope::end calls it.
    void forgetAll();

  private:
    AccountLeftovers();

    Registration registered(AccountLeftover what, std::function<void()> empty);

    std::shared_ptr<Registration::Emptiers> emptiers_;
};

}  // namespace lumesca

#pragma once

#include <array>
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
enum class AccountLeftover {
    LoginFormSecrets,     // the login screen's password and code rows and its stored-digest flag
    ChatIdentity,         // the chat kit's user id and topic prefix, which stamp every outgoing message
    DocumentQuota,        // the document library's free-download count
    ClassThemes,          // the class feed's themes, by class
    AvatarChange,         // a profile avatar change under way
    ComposerSends,        // a homework, notice or office send under way
};

class AccountLeftovers {
  public:
    // The account's own keys in the standard user defaults.
    static constexpr std::array<std::string_view, 3> kStandardDefaultsKeys{
        "KEY_ISOPEN_LATTICE",  // the class-network plan state of the person's classes
        "DYNAMIC_TOPIC",       // a class theme's title, as an older run stored it
        "DYNAMIC_CONTENT",     // a class theme's text, as an older run stored it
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

    // `empty` runs at every end of an account scope while the registration it returns lives.
    [[nodiscard]] Registration whenAccountEnds(AccountLeftover what, std::function<void()> empty);
    // Removes the keys above and runs every emptier registered; AccountScope::end calls it.
    void forgetAll();

  private:
    AccountLeftovers();

    std::shared_ptr<Registration::Emptiers> emptiers_;
};

}  // namespace lumesca

#pragma once
// What the foundation needs to know of the signed-in account. The user manager of the
// online services implements it and registers itself while it lives; until then nobody
// counts as signed in.

#include <QString>

class IUserAccess {
public:
    virtual ~IUserAccess() = default;
    // Whether a user is signed in (never asks the user).
    virtual bool IsUserSignedIn() = 0;
    // The signed-in user's e-mail address; empty when nobody is signed in.
    virtual QString SignedInEmail() = 0;
};

// The registered account, or nullptr.
IUserAccess* GetUserAccess();
// Registers (or, with nullptr, removes) the account the foundation asks.
void SetUserAccess(IUserAccess* access);

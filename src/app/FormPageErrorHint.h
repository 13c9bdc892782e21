#pragma once
// The hint shown when a page cannot be shown because its data is damaged: the message, and
// the support page of the maker's web site when a site address is set.

#include "controls/dialogs/FormAlert.h"

class TFrmPageErrorHint : public TFrmAlert {
    Q_OBJECT
public:
    static const char* const KMessage;

    explicit TFrmPageErrorHint(QWidget* AOwner = nullptr);
    // Shows the hint modally (tests answer it through the alert responder).
    void ShowHint();
};

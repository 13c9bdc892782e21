#pragma once
// The parsers of the nine interaction commands, one class per command of the command
// table, registered there under the class names the table names.

#include "player/VantInteractiveCmdParser.h"

// "Change Visibility": show, hide or toggle, fading the opacity when animated.
class TParser_CmdVisibility : public TVantInteractiveCmdParser {
protected:
    void doParseCommand(TVantAniList& AAniItems) override;
};

// "Move": by a distance, to a place, or by one own width or height.
class TParser_CmdMove : public TVantInteractiveCmdParser {
protected:
    void doParseCommand(TVantAniList& AAniItems) override;
};

// "Popup State Change": opens, closes or toggles a popup panel through its "atFire"
// interaction.
class TParser_CmdPopupState : public TVantInteractiveCmdParser {
protected:
    void doParseCommand(TVantAniList& AAniItems) override;
};

// "Hover": opens, closes or toggles a hover panel through its "atFire" interaction.
class TParser_CmdHover : public TVantInteractiveCmdParser {
protected:
    void doParseCommand(TVantAniList& AAniItems) override;
};

// "Resize": to a size or by a difference, keeping one point of the target in place.
class TParser_CmdResizeState : public TVantInteractiveCmdParser {
protected:
    void doParseCommand(TVantAniList& AAniItems) override;
};

// "Scale": to a scale or by a factor, keeping one point of the target in place.
class TParser_CmdScaleState : public TVantInteractiveCmdParser {
protected:
    void doParseCommand(TVantAniList& AAniItems) override;
};

// "Rotate": by an angle or to an angle, clockwise or counter-clockwise, about a centre.
class TParser_CmdRotateState : public TVantInteractiveCmdParser {
protected:
    void doParseCommand(TVantAniList& AAniItems) override;
};

// "Switch Stack Panel": shows another sub-panel of a stack panel or item of a content
// panel.
class TParser_CmdStackState : public TVantInteractiveCmdParser {
protected:
    void doParseCommand(TVantAniList& AAniItems) override;
};

// "Terminate": ends what other sources' interactions do on the target.
class TParser_CmdTerminate : public TVantInteractiveCmdParser {
protected:
    void doParseCommand(TVantAniList& AAniItems) override;
};

// Binds the nine classes to their names in the command table.
void RegisterInteractiveCmdParsers();

#pragma once
// The requests of the screen stack and the event it sends when a close has finished. Plain
// records over the event-bus payload base, so that the stack's operations take what the bus
// carries.

#include "game/framework/BaseEventParams.h"

#include <any>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostra {

/// A request to open (or raise) the screen `uiName`, with what the screen's Init reads.
class UIOpenEventParams : public BaseEventParams {
public:
    UIOpenEventParams() = default;
    explicit UIOpenEventParams(std::string uiName_) : uiName(std::move(uiName_)) {}
    UIOpenEventParams(std::string uiName_, int param, std::string showmsg, std::string showtitlemsg = "",
                      std::any data_ = {}, std::optional<std::vector<int>> getCashIDList = std::nullopt)
        : uiName(std::move(uiName_)),
          ShowMsg(std::move(showmsg)),
          ShowTitleMsg(std::move(showtitlemsg)),
          Param(param),
          GetCashIDList(std::move(getCashIDList)),
          data(std::move(data_)) {}

    std::string uiName;
    std::string ShowMsg;
    std::string ShowTitleMsg;
    int Param = 0;
    std::optional<std::vector<int>> GetCashIDList;
    std::any data;
};

/// A request to park the screen `uiName` (sent by the screen at the end of its close).
class UICloseEventParams : public BaseEventParams {
public:
    explicit UICloseEventParams(std::string uiName_) : uiName(std::move(uiName_)) {}
    std::string uiName;
};

/// Sent as "finishCloseUI" once a screen has been parked.
class FinishCloseUIEvent : public BaseEventParams {
public:
    explicit FinishCloseUIEvent(std::string closeUIName) : CloseUIName(std::move(closeUIName)) {}
    std::string CloseUIName;
};

}  // namespace ostra

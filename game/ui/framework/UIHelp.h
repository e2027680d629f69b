#pragma once
// The shortcuts every caller uses to open and close screens and to show a toast.

#include <string>

namespace ostra {

class BaseUI;
class UIOpenEventParams;

class UIHelp {
public:
    /// Opens (or raises) the screen `uiName`; null when there is no manager or no such screen.
    static BaseUI* Open(const std::string& uiName);
    static BaseUI* Open(UIOpenEventParams& openParam);
    /// Starts closing the open screen `uiName` without waiting; nothing when none is open.
    static void Close(const std::string& uiName);
    /// Shows `msg` in the toast screen for about 1.5 s.
    static void ShowTip(const std::string& msg);
    static void OpenWaiting();
    static void CloseWaiting();
};

}  // namespace ostra

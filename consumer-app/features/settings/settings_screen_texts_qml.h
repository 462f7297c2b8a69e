#pragma once

#include "qml_constant.h"
#include "settings_limits.h"
#include "settings_screen_texts.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

// The settings screen's texts, for QML.
class SettingsScreenTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    VELL_QML_TEXT(title, settings_texts::kTitle)
    VELL_QML_TEXT(display, settings_texts::kDisplay)
    VELL_QML_TEXT(appearance, settings_texts::kAppearance)
    VELL_QML_TEXT(connection, settings_texts::kConnection)
    VELL_QML_TEXT(persona, settings_texts::kPersona)
    VELL_QML_TEXT(noPersona, settings_texts::kNoPersona)
    VELL_QML_TEXT(vpnSettings, settings_texts::kVpnSettings)
    VELL_QML_TEXT(vpnSettingsSubtitle, settings_texts::kVpnSettingsSubtitle)
    VELL_QML_TEXT(vpnSettingsFailed, settings_texts::kVpnSettingsFailed)
    VELL_QML_TEXT(connectionHelp, settings_texts::kConnectionHelp)
    VELL_QML_TEXT(repair, settings_texts::kRepair)
    VELL_QML_TEXT(repairSubtitle, settings_texts::kRepairSubtitle)
    VELL_QML_TEXT(security, settings_texts::kSecurity)
    VELL_QML_TEXT(shield, settings_texts::kShield)
    VELL_QML_TEXT(shieldSubtitle, settings_texts::kShieldSubtitle)
    VELL_QML_TEXT(privacy, settings_texts::kPrivacy)
    VELL_QML_TEXT(dataUse, settings_texts::kDataUse)
    VELL_QML_TEXT(privacyPolicy, settings_texts::kPrivacyPolicy)
    VELL_QML_TEXT(termsOfUse, settings_texts::kTermsOfUse)
    VELL_QML_TEXT(deleteData, settings_texts::kDelete)
    VELL_QML_TEXT(deleteSubtitle, settings_texts::kDeleteSubtitle)
    VELL_QML_TEXT(about, settings_texts::kAbout)
    VELL_QML_TEXT(support, settings_texts::kSupport)
    VELL_QML_TEXT(licenses, settings_texts::kLicenses)
    VELL_QML_TEXT(maker, settings_texts::kMaker)
    VELL_QML_TEXT(helpTitle, settings_texts::kHelpTitle)
    VELL_QML_TEXT(helpDesktop, settings_texts::kHelpDesktop)
    VELL_QML_TEXT(helpSystemVpn, settings_texts::kHelpSystemVpn)
    VELL_QML_TEXT(done, settings_texts::kDone)
    VELL_QML_TEXT(repairTitle, settings_texts::kRepairTitle)
    VELL_QML_TEXT(repairText, settings_texts::kRepairText)
    VELL_QML_TEXT(repairConfirm, settings_texts::kRepairConfirm)
    VELL_QML_TEXT(deleteTitle, settings_texts::kDeleteTitle)
    VELL_QML_TEXT(deleteText, settings_texts::kDeleteText)
    VELL_QML_TEXT(deleteConfirm, settings_texts::kDeleteConfirm)
    VELL_QML_TEXT(cancel, settings_texts::kCancel)
    VELL_QML_NUMBER(vpnSettingsFailedMs, settings_limits::kVpnSettingsFailedMs)
    VELL_QML_NUMBER(deletedMs, settings_limits::kDeletedMs)

public:
    using QObject::QObject;
};

} // namespace vell

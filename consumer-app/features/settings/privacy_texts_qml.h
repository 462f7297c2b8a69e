#pragma once

#include "privacy_texts.h"
#include "qml_constant.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

// The disclosure's texts, for QML.
class PrivacyTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    VELL_QML_TEXT(title, privacy_texts::kTitle)
    VELL_QML_TEXT(intro, privacy_texts::kIntro)
    VELL_QML_TEXT(accessHeading, privacy_texts::kAccessHeading)
    VELL_QML_TEXT(access, privacy_texts::kAccess)
    VELL_QML_TEXT(protectionHeading, privacy_texts::kProtectionHeading)
    VELL_QML_TEXT(protection, privacy_texts::kProtection)
    VELL_QML_TEXT(protectionLimits, privacy_texts::kProtectionLimits)
    VELL_QML_TEXT(shieldLink, privacy_texts::kShieldLink)
    VELL_QML_TEXT(keepHeading, privacy_texts::kKeepHeading)
    VELL_QML_TEXT(keep, privacy_texts::kKeep)
    VELL_QML_TEXT(choicesHeading, privacy_texts::kChoicesHeading)
    VELL_QML_TEXT(choices, privacy_texts::kChoices)
    VELL_QML_TEXT(limitsHeading, privacy_texts::kLimitsHeading)
    VELL_QML_TEXT(limits, privacy_texts::kLimits)
    VELL_QML_TEXT(privacyPolicyLink, privacy_texts::kPrivacyPolicyLink)
    VELL_QML_TEXT(termsLink, privacy_texts::kTermsLink)
    VELL_QML_TEXT(agree, privacy_texts::kAgree)
    VELL_QML_TEXT(done, privacy_texts::kDone)
    VELL_QML_TEXT(notNow, privacy_texts::kNotNow)
    VELL_QML_TEXT(screenTitle, privacy_texts::kScreenTitle)
    VELL_QML_TEXT(permissionNote, privacy_texts::kPermissionNote)

public:
    using QObject::QObject;
};

} // namespace vell

import QtQuick
import VellVPN

// The licence page as it opens.
LicensesPage {
    implicitHeight: 1200
}

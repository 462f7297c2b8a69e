import QtQuick
import VellVPN

// The licence page as it opens.
LicensesScreen {
    implicitHeight: 1200
}

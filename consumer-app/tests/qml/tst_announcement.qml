import QtQuick
import QtTest
import VellVPN

Item {
    width: 300
    height: 100

    Announcement {
        id: announcement
        width: 300
        text: "Connecting"
    }

    TestCase {
        name: "Announcement"
        when: windowShown

        function test_roleAndNameFollowTheText() {
            compare(announcement.Accessible.role, Accessible.Notification)
            compare(announcement.Accessible.name, "Connecting")
            announcement.text = "Connected"
            compare(announcement.Accessible.name, "Connected")
            announcement.urgent = true
            compare(announcement.Accessible.role, Accessible.AlertMessage)
            verify(announcement.height > 0)
        }
    }
}

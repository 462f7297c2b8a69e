import QtQuick
import VellVPN

// The home page's chosen location: its flag, name and availability, or a pin and a hint while
// none is chosen. Pressing it opens the list of locations.
SurfaceCard {
    id: card

    // The chosen endpoint, or null.
    property var endpoint: null

    signal chooseLocation

    ListRow {
        objectName: "selected-location"
        title: card.endpoint ? card.endpoint.location : HomeTexts.chooseLocation
        subtitle: card.endpoint ? card.endpoint.availability : HomeTexts.noLocation
        onClicked: card.chooseLocation()

        Item {
            implicitWidth: card.endpoint ? 40 : 24
            implicitHeight: card.endpoint ? 30 : 24

            CountryFlag {
                objectName: "selected-flag"
                anchors.fill: parent
                visible: card.endpoint !== null
                countryCode: card.endpoint ? card.endpoint.countryCode : ""
            }

            VectorIcon {
                objectName: "location-pin"
                anchors.fill: parent
                visible: card.endpoint === null
                name: "outlined/location_on"
                size: 24
                color: Theme.colors.primary
            }
        }
    }
}

// ./dev bench locations: typing into the locations page's search over a catalog of 2,000
// locations. The real page over the real controller (the development control plane's catalog
// on loopback, the scripted back end), offscreen with the software renderer; each sample is one
// key press or Backspace in the search field, timed from the key event to the end of the next
// frame (the rows filtered, the list re-laid and the frame rendered).
#include "endpoint_filter_model.h"
#include "qml_controller_fixture.h"
#include "ui_toolkit.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// Pulls the VellVPN QML plugin into this program, so that the inline "import VellVPN" below can
// resolve LocationsScreen.
Q_IMPORT_QML_PLUGIN(VellVPNPlugin)

namespace {

// The load wait requires exactly this many rows, and the run must end with the list showing all of
// them again.
constexpr int kCatalogSize = 2000;
// Held by the slowest keystroke, not by the median or p90, so one slow frame misses it.
constexpr double kTargetMs = 16;
// Rounds 0 to kRounds run, six in all, and round 0 is dropped; the words hold 25 letters, each
// typed and erased, so 50 keystrokes a round and 250 samples.
constexpr int kRounds = 5;
constexpr int kFrameLimitMs = 5000;
// Typed letter by letter and taken back the same way: from one letter that keeps most rows to
// words that keep a few or none.
const char* const kWords[] = {"e", "ber", "san", "gam", "tok", "zzz", "de", "privacy"};

// Row i takes entry i % 27, so row 17 is in the Netherlands.
const char* const kCountries[][2] = {
    {"Germany", "DE"},   {"France", "FR"},        {"Japan", "JP"},          {"Canada", "CA"},
    {"Brazil", "BR"},    {"India", "IN"},         {"Singapore", "SG"},      {"Spain", "ES"},
    {"Italy", "IT"},     {"Sweden", "SE"},        {"Norway", "NO"},         {"Poland", "PL"},
    {"Mexico", "MX"},    {"Australia", "AU"},     {"Kenya", "KE"},          {"Chile", "CL"},
    {"Austria", "AT"},   {"Netherlands", "NL"},   {"Portugal", "PT"},       {"Ireland", "IE"},
    {"Belgium", "BE"},   {"Switzerland", "CH"},   {"Finland", "FI"},        {"Denmark", "DK"},
    {"Argentina", "AR"}, {"United States", "US"}, {"United Kingdom", "GB"},
};
// Row i takes city i % 15 with its index appended, so row 17 reads "Tokyo 17" and every city
// string is distinct.
const char* const kCities[] = {"Berlin", "San Jose", "Tokyo",  "Toronto", "Sao Paulo",
                               "Mumbai", "Santiago", "Bergen", "Denver",  "Seville",
                               "Lyon",   "Osaka",    "Turin",  "Gdansk",  "Nairobi"};
const char* const kCategories[] = {"Gaming", "Privacy", "Calls & access", "General", "Streaming"};
// "healthy" is listed twice, so two rows in every five are healthy.
const char* const kStates[] = {"healthy", "healthy", "degraded", "offline", "planned"};

// Each field cycles its table by the row index; ids are zero-padded to four digits, as in
// "vpn-0007", and rows 0, 3, 6 and on are not verified online.
QJsonArray catalog() {
    QJsonArray endpoints;
    for (int i = 0; i < kCatalogSize; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const auto& country = kCountries[at % std::size(kCountries)];
        endpoints.append(QJsonObject{
            {"id", QStringLiteral("vpn-%1").arg(i, 4, 10, QLatin1Char('0'))},
            {"city", QStringLiteral("%1 %2").arg(kCities[at % std::size(kCities)]).arg(i)},
            {"country", country[0]},
            {"country_code", country[1]},
            {"region", "Earth"},
            {"category", kCategories[at % std::size(kCategories)]},
            {"status", kStates[at % std::size(kStates)]},
            {"verified_online", i % 3 != 0},
        });
    }
    return endpoints;
}

// Depth-first over visual child items, returning the first with that objectName or nullptr;
// objects outside the item tree are not visited.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

// Runs the event loop in slices of at most 5 ms; the condition is checked before the deadline, so
// false comes only when it still fails after kFrameLimitMs.
bool waitFor(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(kFrameLimitMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Nearest rank by truncating share × (n − 1), without interpolation, over a sorted copy; with 250
// samples, 0.9 picks index 224. The vector must not be empty.
double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

} // namespace

int main(int argc, char** argv) {
    // Set before the application object, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vell::prepareUiToolkit();

    vell::test::ControllerFixture fixture;
    fixture.storeConsent();
    fixture.storePersona(QStringLiteral("gaming"));
    fixture.setCatalog(catalog());
    vell::QmlController* controller = fixture.qmlController();

    QQuickWindow window;
    window.resize(560, 900);
    QQmlEngine engine;
    vell::prepareQmlEngine(engine);
    QQmlComponent component(&engine);
    // The controller is given as an initial property, so it is set before the component completes.
    component.setData("import VellVPN\nLocationsScreen {}\n", QUrl());
    QObject* created =
        component.createWithInitialProperties({{"controller", QVariant::fromValue(controller)}});
    auto* screen = qobject_cast<QQuickItem*>(created);
    if (!screen) {
        std::fprintf(stderr, "bench locations: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    screen->setParentItem(window.contentItem());
    screen->setSize(window.size());
    window.show();

    controller->initialize(QJSValue());
    // Waits until the choices are initialised, the catalog has stopped loading and the unfiltered
    // endpoints hold every generated row.
    if (!waitFor([controller] {
            return controller->choices()->initialized() && !controller->catalog()->loading() &&
                   controller->endpoints()->rowCount() == kCatalogSize;
        })) {
        std::fprintf(stderr, "bench locations: the catalog of %d did not load\n", kCatalogSize);
        return 1;
    }
    QQuickItem* search = findItem(screen, QStringLiteral("search"));
    QQuickItem* list = findItem(screen, QStringLiteral("locations-list"));
    if (!search || !list) {
        std::fprintf(stderr, "bench locations: no search field or list\n");
        return 1;
    }
    // Key events go to the window, which passes them to the item with active focus, so nothing is
    // typed until the search field holds it.
    window.requestActivate();
    search->forceActiveFocus();
    if (!waitFor([search] { return search->hasActiveFocus(); })) {
        std::fprintf(stderr, "bench locations: the search field never got the focus\n");
        return 1;
    }

    auto* rows = qvariant_cast<vell::EndpointFilterModel*>(list->property("model"));
    if (!rows) {
        std::fprintf(stderr, "bench locations: the list shows no filter model\n");
        return 1;
    }
    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&frames] { ++frames; });
    // One key into the focused field, then the frame that shows it; and, on the way, the time
    // until the rows were filtered and counted.
    QElapsedTimer timer;
    std::vector<double> filtering;
    // Each entry is the time from the key's timer start to a counts change; more than one change
    // per key adds more than one entry.
    QObject::connect(rows, &vell::EndpointFilterModel::countsChanged, rows,
                     [&] { filtering.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6); });
    // Sends press and release synchronously, then waits until the frame counter passes its value
    // from before the key; returns the elapsed milliseconds, or -1 when no frame came in time.
    const auto press = [&](int key, const QString& text) {
        const int before = frames;
        timer.start();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&window, &down);
        QCoreApplication::sendEvent(&window, &up);
        if (!waitFor([&frames, before] { return frames > before; })) return -1.0;
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };

    std::vector<double> samples;
    int fewestRows = kCatalogSize;
    for (int round = 0; round <= kRounds; ++round) {
        // Drops round 0's filtering times so they match the counted samples.
        if (round == 1) filtering.clear();
        for (const char* word : kWords) {
            const QString letters = QString::fromLatin1(word);
            std::vector<double> typed;
            for (const QChar letter : letters)
                typed.push_back(press(Qt::Key_A + (letter.toUpper().unicode() - 'A'), letter));
            fewestRows = std::min(fewestRows, list->property("count").toInt());
            // One Backspace per letter brings the field back to empty before the next word.
            for (qsizetype i = 0; i < letters.size(); ++i)
                typed.push_back(press(Qt::Key_Backspace, QString()));
            if (std::any_of(typed.begin(), typed.end(), [](double ms) { return ms < 0; })) {
                std::fprintf(stderr, "bench locations: no frame after a key\n");
                return 1;
            }
            // The first round warms the caches up and is not counted.
            if (round > 0) samples.insert(samples.end(), typed.begin(), typed.end());
        }
    }
    // Every word was erased, so the field must be empty and the list back to the full catalog.
    if (search->property("text").toString() != QString() ||
        list->property("count").toInt() != kCatalogSize) {
        std::fprintf(stderr, "bench locations: the search did not end empty with every row\n");
        return 1;
    }

    const double median = percentile(samples, 0.5);
    const double worst = percentile(samples, 1.0);
    std::printf("catalog: %d locations, rows shown from %d to %d\n", kCatalogSize, fewestRows,
                kCatalogSize);
    std::printf("key to frame over %zu keystrokes: median %.2f ms, p90 %.2f ms, max %.2f ms "
                "(target under %.0f ms: %s)\n",
                samples.size(), median, percentile(samples, 0.9), worst, kTargetMs,
                worst < kTargetMs ? "met" : "missed");
    std::printf("of which filtering and counting the rows: median %.2f ms, max %.2f ms\n",
                percentile(filtering, 0.5), percentile(filtering, 1.0));
    // Deleted while the engine and the window still exist; those locals are destroyed only after
    // return.
    delete created;
    return 0;
}

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

// Rules for every text element of the app's QML, read from the module as it is linked in: a text
// element names its colour (the theme's, never a literal), and a Text or Label says that it is
// plain text, since the default would draw markup and fetch images named in it. Rich text is
// allowed only where the app writes the markup itself. Tooltips are the themed PlainToolTip,
// never the toolkit's attached one.

namespace {

// The files that write their own markup (the legal pages escape the document's text first).
const QStringList kOwnMarkup{QStringLiteral("LegalScreen.qml")};

// The text without comments; strings are kept, so that a "//" inside a URL stays.
QString withoutComments(const QString& source) {
    QString out;
    out.reserve(source.size());
    QChar quote;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        const QChar next = i + 1 < source.size() ? source[i + 1] : QChar();
        if (!quote.isNull()) {
            out += c;
            if (c == QLatin1Char('\\') && !next.isNull())
                out += source[++i];
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i < source.size() && source[i] != QLatin1Char('\n'))
                ++i;
            out += QLatin1Char('\n');
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
            for (qsizetype j = i; j < (end < 0 ? source.size() : end + 2); ++j)
                if (source[j] == QLatin1Char('\n')) out += QLatin1Char('\n');
            i = end < 0 ? source.size() : end + 1;
        } else {
            out += c;
        }
    }
    return out;
}

// The bindings of the object whose opening brace is at `open`, without those of its children.
QString ownBindings(const QString& source, qsizetype open) {
    QString out;
    int depth = 0;
    for (qsizetype i = open; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == QLatin1Char('{')) {
            ++depth;
            continue;
        }
        if (c == QLatin1Char('}') && --depth == 0) break;
        if (depth == 1) out += c;
    }
    return out;
}

// Every breach of the rules in one QML file, as "file:line: what".
QStringList breaches(const QString& file, const QString& source) {
    static const QRegularExpression element(
        QStringLiteral(R"((?<![\w.])(?:T\.)?(Text|Label|TextEdit|TextField|TextArea)\s*\{)"));
    static const QRegularExpression color(QStringLiteral(R"((?:^|\n)\s*color\s*:\s*([^\n]*))"));
    static const QRegularExpression format(
        QStringLiteral(R"((?:^|\n)\s*textFormat\s*:\s*([^\n]*))"));
    static const QRegularExpression attachedToolTip(QStringLiteral(R"((?<![\w.])ToolTip\.\w)"));
    const QString code = withoutComments(source);
    QStringList found;
    if (code.contains(attachedToolTip))
        found << file + QStringLiteral(": the toolkit's tooltip instead of PlainToolTip");
    for (auto it = element.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString type = match.captured(1);
        const QString bindings = ownBindings(code, match.capturedEnd() - 1);
        const QString where =
            QStringLiteral("%1:%2: %3")
                .arg(file)
                .arg(code.left(match.capturedStart()).count(QLatin1Char('\n')) + 1)
                .arg(type);
        const QRegularExpressionMatch colorMatch = color.match(bindings);
        if (!colorMatch.hasMatch())
            found << where + QStringLiteral(" without a colour from the theme");
        else if (colorMatch.captured(1).trimmed().startsWith(QLatin1Char('"')))
            found << where + QStringLiteral(" with a literal colour");
        const QRegularExpressionMatch formatMatch = format.match(bindings);
        const bool needsFormat = type == QLatin1String("Text") || type == QLatin1String("Label");
        if (!formatMatch.hasMatch()) {
            if (needsFormat) found << where + QStringLiteral(" without an explicit text format");
        } else if (!formatMatch.captured(1).trimmed().endsWith(QLatin1String(".PlainText")) &&
                   !kOwnMarkup.contains(file)) {
            found << where + QStringLiteral(" with rich text in a file that shows outside text");
        }
    }
    return found;
}

TEST(QmlTextRules, TheScanFindsEachBreach) {
    struct Case {
        const char* source;
        int breaches;
    };
    const Case cases[] = {
        {"Item { Text { text: a } }", 2},
        {"Label { color: Theme.colors.onSurface; }", 1},
        {"Label {\n color: \"#000000\"\n textFormat: Text.PlainText\n}", 1},
        {"Text {\n color: c\n textFormat: Text.RichText\n}", 1},
        {"Text {\n color: c\n textFormat: Text.PlainText\n}", 0},
        // A child's bindings are not the parent's; comments and type names do not count.
        {"Label {\n Item { color: c }\n // textFormat: Text.PlainText\n}", 2},
        {"StyledText { text: a }\nItem { property int f: Text.PlainText }", 0},
        {"TextEdit {\n color: c\n}", 0},
        {"Button { ToolTip.text: a }", 1},
        {"Button { PlainToolTip { text: a } }", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(breaches(QStringLiteral("Probe.qml"), QString::fromUtf8(c.source)).size(),
                  c.breaches)
            << c.source;
    EXPECT_TRUE(breaches(QStringLiteral("LegalScreen.qml"),
                         QStringLiteral("TextEdit {\n color: c\n textFormat: TextEdit.RichText\n}"))
                    .isEmpty());
}

TEST(QmlTextRules, EveryTextOfTheAppFollowsThem) {
    int files = 0;
    QStringList found;
    for (QDirIterator it(QStringLiteral(":/VellVPN"), {QStringLiteral("*.qml")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        found << breaches(it.fileName(), QString::fromUtf8(file.readAll()));
        ++files;
    }
    ASSERT_GT(files, 0) << "no QML files in the module's resources";
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace

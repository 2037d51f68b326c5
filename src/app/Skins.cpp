/*
 * Reads a skin file into a palette and a style sheet and applies both to the application.
 * loadSkin() normalises the text and hands it to parseSkin(), which starts from a base palette,
 * overwrites the roles the file names and takes the rest of the file as the sheet. Parsing either
 * succeeds as a whole or yields nothing, and the application is touched only after success.
 * resetSkin() undoes both parts.
 */
#include "app/Skins.h"

#include <QApplication>
#include <QFile>
#include <QStyle>

namespace mozhi {

namespace {

struct Role {
    const char* name;
    QPalette::ColorRole role;
};

// The names are lower case because parseSkin() lowers a file's key before the lookup; an entry
// with a capital letter here would never match.
const Role kRoles[] = {
    {"window", QPalette::Window},
    {"window-text", QPalette::WindowText},
    {"base", QPalette::Base},
    {"alternate-base", QPalette::AlternateBase},
    {"text", QPalette::Text},
    {"placeholder-text", QPalette::PlaceholderText},
    {"button", QPalette::Button},
    {"button-text", QPalette::ButtonText},
    {"bright-text", QPalette::BrightText},
    {"highlight", QPalette::Highlight},
    {"highlighted-text", QPalette::HighlightedText},
    {"tooltip-base", QPalette::ToolTipBase},
    {"tooltip-text", QPalette::ToolTipText},
    {"light", QPalette::Light},
    {"midlight", QPalette::Midlight},
    {"mid", QPalette::Mid},
    {"dark", QPalette::Dark},
    {"shadow", QPalette::Shadow},
    {"link", QPalette::Link},
    {"link-visited", QPalette::LinkVisited},
};

std::optional<QPalette::ColorRole> roleNamed(const QString& name) {
    for (const Role& r : kRoles)
        if (name == QLatin1String(r.name))
            return r.role;
    return std::nullopt;
}

} // namespace

std::optional<Skin> parseSkin(const QString& text, const QPalette& base) {
    // The line break in the search text makes the header count only at the start of a line.
    // loadSkin() puts a line break before the file's text so that the first line can match too.
    const qsizetype styleAt = text.indexOf(QStringLiteral("\n[style]"));
    if (styleAt < 0)
        return std::nullopt;
    // The search starts after the header's leading line break and finds the one that ends it. In
    // "\n[palette]\n[style]\nQ" styleAt is 10, the header's end is 18 and the sheet starts at 19.
    Skin skin{base, text.mid(text.indexOf(QLatin1Char('\n'), styleAt + 1) + 1)};
    bool inPalette = false;
    for (QString line : text.left(styleAt).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line == QLatin1String("[palette]")) {
            inPalette = true;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // An entry ahead of [palette], or a line without "=", rejects the whole skin instead of
        // being passed over.
        if (!inPalette || eq < 0)
            return std::nullopt;
        const std::optional<QPalette::ColorRole> role = roleNamed(line.left(eq).trimmed().toLower());
        const QColor colour = QColor::fromString(line.mid(eq + 1).trimmed());
        if (!role || !colour.isValid())
            return std::nullopt;
        // This sets the disabled group too, so the muted tone below must come after it or it would
        // be overwritten.
        skin.palette.setColor(QPalette::All, *role, colour);
        // Disabled text keeps a muted tone of the skin's own colours.
        if (*role == QPalette::WindowText || *role == QPalette::Text || *role == QPalette::ButtonText) {
            QColor muted = colour;
            muted.setAlphaF(0.45f);
            skin.palette.setColor(QPalette::Disabled, *role, muted);
        }
    }
    if (!inPalette)
        return std::nullopt;
    return skin;
}

QString skinFile(const QString& number) {
    return QStringLiteral("skin/%1.skn").arg(number);
}

bool loadSkin(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The base is the style's standard palette, not the one in use, so roles this skin leaves out
    // do not keep the colours of the skin before it.
    const std::optional<Skin> skin = parseSkin(QLatin1Char('\n') + text, qApp->style()->standardPalette());
    if (!skin)
        return false;
    QApplication::setPalette(skin->palette);
    qApp->setStyleSheet(skin->styleSheet);
    return true;
}

void resetSkin() {
    qApp->setStyleSheet(QString());
    QApplication::setPalette(qApp->style()->standardPalette());
}

} // namespace mozhi

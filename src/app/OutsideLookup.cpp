/*
 * Sends text from outside the program to a dictionary window. routeLookup cleans the text and
 * picks a dictionary by counting its Han characters, asking the idiom check only about short
 * all-Han text. lookupFromOutside then tries that dictionary's window, for some routes the idiom
 * window as well, and last the main window. searchEverywhere skips the routing and passes its text
 * on as it came.
 */
#include "app/OutsideLookup.h"

#include "common/Action.h"
#include "common/Windows.h"
#include "store/Catalogue.h"
#include "store/Sql.h"
#include "windows/search/SearchEverythingWindow.h"

#include <QList>

namespace mozhi {

namespace {

bool isHan(char32_t c) {
    return QChar::script(c) == QChar::Script_Han;
}

} // namespace

std::optional<LookupRoute> routeLookup(const QString& text, const std::function<bool(const QString&)>& isIdiomText) {
    QList<char32_t> chars;
    // Works on code points, so a Han character outside the BMP counts as one, not as two
    // surrogates. A control character becomes a blank, which keeps the words on both sides of a
    // line break apart.
    for (char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Control)
            c = U' ';
        chars << c;
    }
    QString clean = QString::fromUcs4(chars.constData(), chars.size()).simplified();
    const QList<uint> codePoints = clean.toUcs4();
    if (codePoints.isEmpty())
        return std::nullopt;
    QList<uint> kept = codePoints.mid(0, MaxLookupLength);
    // The cut can fall just after a blank, hence the second trim.
    clean = QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size()).trimmed();

    int han = 0;
    for (uint c : kept)
        han += isHan(c) ? 1 : 0;
    if (han == 0)
        return LookupRoute{LookupDictionary::English, clean};
    if (kept.size() == 1)
        return LookupRoute{LookupDictionary::Character, clean};
    // Three Han characters and a digit give han 3 but size 4, so such mixed text goes to the word
    // dictionary without a query.
    if (han == kept.size() && kept.size() <= 4 && isIdiomText && isIdiomText(clean))
        return LookupRoute{LookupDictionary::Idiom, clean};
    return LookupRoute{LookupDictionary::Word, clean};
}

bool isIdiom(const QString& text) {
    return Catalogue::query(QStringLiteral("chengyu.edt"), QStringLiteral("select id from chengyu where chengyu='") +
                                                               sqlEscape(text) + QStringLiteral("' limit 1"))
               .rowCount() > 0;
}

void lookupFromOutside(const QString& text) {
    runAction([&] {
        const std::optional<LookupRoute> route = routeLookup(text, isIdiom);
        QList<LookupDictionary> order;
        if (route) {
            order << route->dictionary;
            if (route->dictionary != LookupDictionary::English && route->dictionary != LookupDictionary::Idiom)
                order << LookupDictionary::Idiom; // its type-ahead takes any Chinese prefix
        }
        for (LookupDictionary d : std::as_const(order)) {
            QWidget* window = windows::find(windowOf(d));
            // The cast also gives null for a window that was not found, so both cases move on to
            // the next dictionary.
            if (auto* target = dynamic_cast<LookupTarget*>(window)) {
                target->searchFromOutside(route->text);
                windows::restoreAndShow(window);
                return;
            }
        }
        if (QWidget* main = windows::find(WindowId::Main))
            windows::restoreAndShow(main);
    });
}

void searchEverywhere(const QString& text) {
    runAction([&] {
        auto* window = windows::get<SearchEverythingWindow>(WindowId::SearchEverything);
        if (!window)
            return;
        window->searchFromOutside(text);
        windows::restoreAndShow(window);
    });
}

} // namespace mozhi

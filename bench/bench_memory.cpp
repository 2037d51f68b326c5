// The program's memory on a real program folder: what recording a lookup adds to a keystroke in
// the word dictionary, and the history and notebook windows with 10,000 lookups and 2,000 words.
//
//   bench_memory [--folder DIR] [--runs N]
//
// The user database is a new one in a temporary folder; the program folder is only read.

#include "Figures.h"
#include "common/Memory.h"
#include "common/Windows.h"
#include "store/Database.h"
#include "user/UserDatabase.h"
#include "windows/memory/HistoryWindow.h"
#include "windows/memory/NotebookWindow.h"
#include "windows/words/WordDictionaryWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdio>
#include <memory>

using namespace mozhi;
using namespace mozhi::bench;

namespace {

// 10,000 lookups over the last 60 days in six dictionaries, and 2,000 words on five lists.
void fill(Database& db) {
    const QStringList keys = {"characters", "words", "idioms", "english", "poetry", "kangxi"};
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Transaction t(db);
    for (int i = 0; i < 10'000; ++i)
        db.execute(QStringLiteral("INSERT INTO history(dictionary, headword, gloss, at) VALUES (?, ?, ?, ?)"),
                   {keys.at(i % keys.size()), QStringLiteral("词条%1").arg(i),
                    QStringLiteral("第%1个词条的释义。").arg(i), now - qint64(i) * 518'000});
    for (int i = 0; i < 5; ++i)
        db.execute(QStringLiteral("INSERT INTO lists(name) VALUES (?)"), {QStringLiteral("生词表%1").arg(i)});
    for (int i = 0; i < 2'000; ++i) {
        db.execute(QStringLiteral("INSERT INTO notebook(headword, dictionary, pinyin, meaning, added) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {QStringLiteral("生词%1").arg(i), keys.at(i % 3), QStringLiteral("shēng cí"),
                    QStringLiteral("第%1个生词的意思。").arg(i), now - qint64(i) * 60'000});
        db.execute(QStringLiteral("INSERT INTO notebook_lists(word, list) VALUES (?, ?)"),
                   {db.lastInsertRowId(), i % 5 + 1});
    }
    t.commit();
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = setUp(app, 30);
    QTemporaryDir dir;

    // A keystroke in the word dictionary's type-ahead box until its entry is shown and, with the
    // history, recorded (the record waits for the event loop, which the keystroke's time takes in).
    auto* words = new WordDictionaryWindow;
    windows::set(WindowId::WordDictionary, words);
    words->show();
    auto* edit1 = words->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    const QStringList typed = {"天", "天下", "中", "中国", "人", "人民", "学", "学习", "水", "水平"};
    int k = 0;
    const auto keystroke = [&] {
        edit1->setText(typed.at(k++ % typed.size()));
        QCoreApplication::processEvents();
        return qint64(1);
    };
    report("keystroke → entry, no user database", measure(n * 4, keystroke), "entries");
    memory::open(dir.filePath(QStringLiteral("user.db")));
    report("keystroke → entry, recorded in the history", measure(n * 4, keystroke), "entries");
    std::printf("  lookups kept: %lld\n", static_cast<long long>(memory::history()->count()));
    // The work the history adds to each of those keystrokes, alone: a step of typing replaces the
    // lookup before it (the dearest way through the rules).
    int w = 0;
    report(
        "a lookup recorded (history and trail)",
        measure(n * 4,
                [&] {
                    memory::shown(WindowId::WordDictionary, {typed.at(w++ % typed.size()), {}, QStringLiteral("释义")});
                    return qint64(1);
                }),
        "lookups");
    memory::close();

    // The windows with 10,000 lookups and 2,000 words.
    {
        user::UserDatabase::Opened o = user::UserDatabase::open(dir.filePath(QStringLiteral("full.db")));
        fill(o.database->db());
    }
    memory::open(dir.filePath(QStringLiteral("full.db")));
    std::printf("history %lld rows, notebook %lld words\n", static_cast<long long>(memory::history()->count()),
                static_cast<long long>(memory::notebook()->count()));
    report("history window opened (made, shown, 10,000 rows)",
           measure(std::max(5, n / 3),
                   [] {
                       HistoryWindow w;
                       w.show();
                       QCoreApplication::processEvents();
                       return qint64(w.findChild<QTreeView*>()->model()->rowCount());
                   }),
           "days");
    report("notebook window opened (made, shown, 2,000 words)",
           measure(std::max(5, n / 3),
                   [] {
                       NotebookWindow w;
                       w.show();
                       QCoreApplication::processEvents();
                       return qint64(w.findChild<QTableView*>()->model()->rowCount());
                   }),
           "words");
    {
        HistoryWindow w;
        w.show();
        auto* search = w.findChild<QLineEdit*>(QStringLiteral("historySearch"));
        const QStringList texts = {"词条1", "释义", "词条99", "123", "没有"};
        int i = 0;
        report("history search (10,000 rows)",
               measure(n,
                       [&] {
                           search->setText(texts.at(i++ % texts.size()));
                           return qint64(w.findChild<QTreeView*>()->model()->rowCount());
                       }),
               "days");
    }
    {
        NotebookWindow w;
        w.show();
        auto* search = w.findChild<QLineEdit*>(QStringLiteral("notebookSearch"));
        const QStringList texts = {"生词1", "意思", "生词99", "shēng", "没有"};
        int i = 0;
        report("notebook search (2,000 words)",
               measure(n,
                       [&] {
                           search->setText(texts.at(i++ % texts.size()));
                           return qint64(w.findChild<QTableView*>()->model()->rowCount());
                       }),
               "words");
    }
    memory::close();
    delete words;
    return 0;
}

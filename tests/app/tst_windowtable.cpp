/*
 * Holds three accounts of the program's windows against each other: the rows of windowTable(), the
 * live windows a Suite makes, and the table in docs/architecture.md. The class names come from the
 * MOZHI_WINDOWS list, and the folder of each class is found by searching the headers. Each test
 * builds its own Suite after init() has installed the doubles and written a program folder, and
 * that Suite is gone before cleanup() drops the folder.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "app/Suite.h"
#include "common/WindowTable.h"

#include <QDirIterator>
#include <QFile>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

using namespace mozhi;
using namespace mozhi::test;

namespace {

struct Made {
    WindowId id;
    const char* className;
};
// Each entry of the list becomes an id with its class name as text. The tests index this array by
// the number of the id, so the list must keep the order of WindowId.
constexpr Made kClasses[] = {
#define MOZHI_CLASS_NAME(id, cls) {WindowId::id, #cls},
    MOZHI_WINDOWS(MOZHI_CLASS_NAME)
#undef MOZHI_CLASS_NAME
};

QString demangled(const std::type_info& type) {
    int status = 0;
    // The returned buffer is allocated with malloc and belongs to the caller, hence the free
    // below. On failure it is null, the raw type name is used instead, and freeing null does
    // nothing.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 ? name : type.name());
    std::free(name);
    return result;
}

// The folder of src/ whose header declares a class.
QString folderOf(const QString& className) {
    const QString src = QStringLiteral(MOZHI_SOURCE_DIR "/src");
    // The blank at the end keeps a forward declaration, "class Suite;", and a longer name, "class
    // SuiteBase", from matching.
    const QByteArray declaration = "class " + className.toLatin1() + ' ';
    QDirIterator it(src, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile header(path);
        // The result keeps its closing slash: with /x/src as the root, /x/src/app/Suite.h gives
        // src/app/.
        if (header.open(QIODevice::ReadOnly) && header.readAll().contains(declaration))
            return QStringLiteral("src") + path.mid(src.size(), path.lastIndexOf(QLatin1Char('/')) - src.size() + 1);
    }
    return {};
}

} // namespace

// The window table against the windows the suite makes and against the architecture notes' map
// from the design's form names to classes: a newcomer finds a window there, so it must be true.
class TestWindowTable : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramFolder> m_folder;

private slots:
    void init() {
        // The doubles and the folder's files have to be in place before a test constructs its
        // Suite.
        installDoubles();
        m_folder = std::make_unique<ProgramFolder>();
        m_folder->kit().allFiles().write();
    }
    void cleanup() { m_folder.reset(); }

    void everyRowIsTheWindowTheSuiteMakes() {
        Suite suite;
        // Checked first, since the loop uses the ids as indexes into kClasses.
        QCOMPARE(windowTable().size(), std::size(kClasses));
        for (const WindowEntry& entry : windowTable()) {
            QWidget* w = suite.window(entry.id);
            QVERIFY2(w, entry.role);
            const QString form = QString::fromLatin1(entry.formName);
            // The object name is the form name without its first letter: TMain would give Main.
            QCOMPARE(w->objectName(), form.mid(1));
            // Dereferencing the pointer makes typeid report the class of the actual window, not
            // QWidget.
            QCOMPARE(demangled(typeid(*w)), QStringLiteral("mozhi::") + kClasses[int(entry.id)].className);
            // A window on a tool bar is opened from there, with a picture of its own.
            if (entry.button.key) {
                QVERIFY2(entry.opening, entry.role);
                QVERIFY2(QFile::exists(QStringLiteral(":/images/bar/%1.png").arg(entry.button.key)), entry.button.key);
            }
        }
        // Each of the four cross-lookup targets is one window.
        for (LookupDictionary d :
             {LookupDictionary::Character, LookupDictionary::Word, LookupDictionary::Idiom, LookupDictionary::English})
            QVERIFY(windowOf(d) != WindowId::count);
    }

    void theArchitectureNotesMapEveryFormNameToItsClass() {
        Suite suite;
        QStringList expected;
        for (const WindowEntry& entry : windowTable()) {
            const QString cls = QString::fromLatin1(kClasses[int(entry.id)].className);
            // The title is read from the live window, so a changed title also has to be changed in
            // the notes; an untitled window gets a dash.
            const QString title = suite.window(entry.id)->windowTitle();
            expected << QStringLiteral("| `%1` | `%2` | `%3` | %4 | %5 | %6 |")
                            .arg(QString::fromLatin1(entry.formName), cls, folderOf(cls), QString::fromUtf8(entry.role),
                                 title.isEmpty() ? QStringLiteral("—") : title,
                                 entry.button.key ? QString::fromUtf8(entry.button.caption) : QStringLiteral("—"));
        }
        QFile notes(QStringLiteral(MOZHI_SOURCE_DIR "/docs/architecture.md"));
        QVERIFY(notes.open(QIODevice::ReadOnly));
        QStringList rows;
        // Only lines whose first cell is a form name starting with T count as rows, which leaves
        // out the heading and other tables.
        for (const QString& line : QString::fromUtf8(notes.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("| `T")))
                rows << line.trimmed();
        // Prints the full expected table, so it can be copied into the notes.
        if (rows != expected)
            qWarning().noquote() << "the window table of docs/architecture.md should read:\n" + expected.join('\n');
        // The comparison is exact and in table order: a missing, extra, moved or reworded row
        // fails.
        QCOMPARE(rows, expected);
    }
};

MOZHI_TEST_MAIN(TestWindowTable)
#include "tst_windowtable.moc"

/*
 * Checks the parsers that turn riddles, fortunes, proverbs, dream lines, two-part sayings and old
 * jokes into clean texts, and then the project's own folklore files. Input comes from sample
 * files, from strings in the rows or from a folder built for the test. Where a row names an entry
 * of a sample, the slot searches for it and fails if it is absent, so a changed sample cannot make
 * a row pass unseen. The joke tests build on each other: quotation marks first, then one section's
 * text, then the whole book.
 */
#include "TestMain.h"
#include "base/Text.h"
#include "literature/Collections.h"
#include "literature/Shared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace mozhi::contentgen;
using namespace mozhi::contentgen::lit;

namespace {

QString sample(const QString& name) {
    return QStringLiteral(MOZHI_SAMPLES "/literature/") + name;
}

// "title|text" for each joke, to compare lists of them in one go.
QStringList jokeRows(const QList<TextPair>& jokes) {
    QStringList out;
    for (const TextPair& j : jokes)
        out << j.a + u'|' + j.b;
    return out;
}

} // namespace

class TestLiteratureCollections : public QObject {
    Q_OBJECT

private slots:
    // Riddles of the jingmo file and the lantern package, keyed by their answer.
    void riddleKinds_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        // The kind leaves the text together with its brackets, so the expected text ends where the
        // bracket began.
        QTest::newRow("full-width parenthesis") << QStringLiteral("riddles.sample.json") << QStringLiteral("脂") << true
                                                << QStringLiteral("倾心侣伴日月輝") << QStringLiteral("打一字");
        QTest::newRow("ASCII parenthesis") << QStringLiteral("riddles.sample.json") << QStringLiteral("忖") << true
                                           << QStringLiteral("前情十分来揣度") << QStringLiteral("打一字");
        // A riddle whose kind is cut off is dropped altogether, so text and kind have no expected
        // value here.
        QTest::newRow("cut short inside the kind")
            << QStringLiteral("riddles.sample.json") << QStringLiteral("都是吹的") << false << QString() << QString();
        // A missing kind is no reason to drop a riddle: it is kept with an empty kind, unlike the
        // broken one above.
        QTest::newRow("no kind at all") << QStringLiteral("riddles.sample.json") << QStringLiteral("林尚安") << true
                                        << QStringLiteral("“视之，有微息。负而归，目渐动，稍嚬呻，轻扶其项，以竹管滴沥")
                                        << QString();
        // Line breaks inside the verse stay; the one before the kind goes with it.
        QTest::newRow("kind on its own line")
            << QStringLiteral("lantern-festival-riddles.sample.json") << QStringLiteral("羊") << true
            << QStringLiteral("年纪并不大，\n胡子一大把，\n不论遇见谁，\n总爱喊妈妈。") << QStringLiteral("打一动物");
    }
    void riddleKinds() {
        QFETCH(QString, file);
        QFETCH(QString, answer);
        QFETCH(bool, kept);
        QFETCH(QString, text);
        QFETCH(QString, kind);
        for (const QJsonValue& v : readJsonArray(sample(file))) {
            const QJsonObject o = v.toObject();
            if (o.value(QStringLiteral("answer")).toString() != answer)
                continue;
            // The two sources name the riddle's text differently, puzzle or question, so one slot
            // can serve both files.
            const QString puzzle = o.contains(QStringLiteral("puzzle"))
                                       ? o.value(QStringLiteral("puzzle")).toString()
                                       : o.value(QStringLiteral("question")).toString();
            const auto r = splitRiddleKind(puzzle, answer);
            // Whether a riddle is kept is compared first; the fields are read only when there is a
            // result.
            QCOMPARE(r.has_value(), kept);
            if (r) {
                QCOMPARE(r->text, text);
                QCOMPARE(r->kind, kind);
                QCOMPARE(r->answer, answer);
            }
            // The first entry with this answer settles the row. Falling out of the loop means none
            // matched, which is a failure.
            return;
        }
        QFAIL("answer not in the sample");
    }

    // The Guess collection: a JavaScript array with a trailing comma, traditional text, kinds in
    // several spellings, brain teasers among the riddles.
    void guessKinds_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("teaser");
        // Answers are looked up in the traditional characters of the source, while the kind is
        // expected in simplified ones. 成语 stays without 打一 in front.
        QTest::newRow("bare kind") << QStringLiteral("充耳不聞") << QStringLiteral("成语") << false;
        QTest::newRow("parenthesised") << QStringLiteral("高粱") << QStringLiteral("打一植物") << false;
        // 射 is another word for 打 in riddle hints; both must end in one spelling, or the same kind
        // would be listed twice.
        QTest::newRow("射 for 打") << QStringLiteral("一") << QStringLiteral("打一字") << false;
        QTest::newRow("without 打 and with a stop") << QStringLiteral("馬") << QStringLiteral("打一动物") << false;
        // The same hint goes through both functions: it is recognised as a teaser and also gets a
        // kind of its own.
        QTest::newRow("brain teaser") << QStringLiteral("天方夜譚") << QStringLiteral("脑筋急转弯") << true;
    }
    void guessKinds() {
        QFETCH(QString, answer);
        QFETCH(QString, kind);
        QFETCH(bool, teaser);
        const QJsonArray all = parseScriptArray(readText(sample(QStringLiteral("guess.sample.js"))));
        // The count catches a parser that stops early or makes an extra entry out of the trailing
        // comma.
        QCOMPARE(all.size(), 6);
        for (const QJsonValue& v : all) {
            const QJsonObject o = v.toObject();
            if (o.value(QStringLiteral("ans")).toString() != answer)
                continue;
            const QString hint = o.value(QStringLiteral("hint")).toString();
            QCOMPARE(isBrainTeaserHint(hint), teaser);
            QCOMPARE(normalizeRiddleKind(hint), kind);
            return;
        }
        QFAIL("answer not in the sample");
    }

    // fortunes-zh: colours stripped; only traditional proverbs and classical sayings are used.
    void fortunes_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("use");
        QTest::addColumn<QString>("source");
        // The use travels as an int, which a test column can hold without declaring the enum as a
        // metatype.
        QTest::newRow("proverb") << QStringLiteral("一等二靠三落空") << int(FortuneUse::Proverb)
                                 << QStringLiteral("谚语");
        QTest::newRow("增广贤文") << QStringLiteral("昔时贤文") << int(FortuneUse::Proverb)
                                  << QStringLiteral("《增广贤文》");
        QTest::newRow("论语 with chapter")
            << QStringLiteral("孔子谓季氏") << int(FortuneUse::Saying) << QStringLiteral("《论语·八佾》");
        // However the attribution is written, the source takes the form 《论语·chapter》, as in the
        // row above.
        QTest::newRow("论语 written out")
            << QStringLiteral("子曰：“为政以德") << int(FortuneUse::Saying) << QStringLiteral("《论语·为政》");
        // An empty start means the entry is found by its attribution instead, here by the name
        // before 《.
        QTest::newRow("classical poet") << QStringLiteral("") << int(FortuneUse::Saying)
                                        << QStringLiteral("辛弃疾《鹧鸪天》");
        // The attribution gives the work first, but the source is always expected as author, then
        // work.
        QTest::newRow("work, then author")
            << QStringLiteral("") << int(FortuneUse::Saying) << QStringLiteral("范仲淹《岳阳楼记》");
        QTest::newRow("modern writer") << QStringLiteral("婚姻是一座围城") << int(FortuneUse::Skip) << QString();
        // This name is in the set of poets below too, so being in the set is not enough to be
        // used.
        QTest::newRow("modern verse") << QStringLiteral("") << int(FortuneUse::Skip) << QStringLiteral("毛泽东");
        // For skipped entries with an empty start, the source column serves only to find the
        // entry.
        QTest::newRow("software manual") << QStringLiteral("") << int(FortuneUse::Skip) << QStringLiteral("Debian");
    }
    void fortunes() {
        QFETCH(QString, start);
        QFETCH(int, use);
        QFETCH(QString, source);
        const QList<Fortune> all = parseFortunes(readText(sample(QStringLiteral("fortunes-chinese.sample"))));
        QCOMPARE(all.size(), 10);
        const QSet<QString> poets = {QStringLiteral("辛弃疾"), QStringLiteral("范仲淹"), QStringLiteral("毛泽东")};
        for (const Fortune& f : all) {
            // 0x1b is the escape character that begins a terminal colour code; none may be left in
            // the text or the attribution.
            QVERIFY(!f.text.contains(QChar(0x1b)));
            QVERIFY(!f.attribution.contains(QChar(0x1b)));
            // section() takes what stands before the first 《: 辛弃疾《鹧鸪天》 gives 辛弃疾, and Debian,
            // having no 《, stays whole. A row must fill start or source, since an empty search
            // text would match the first entry.
            const bool mine =
                start.isEmpty() ? f.attribution.contains(source.section(QChar(u'《'), 0, 0)) : f.text.startsWith(start);
            if (!mine)
                continue;
            QString got;
            QCOMPARE(int(classifyFortune(f.attribution, poets, &got)), use);
            // For a skipped entry the source is not compared, so the function is free to leave
            // anything in it.
            if (use != int(FortuneUse::Skip))
                QCOMPARE(got, source);
            return;
        }
        QFAIL("entry not in the sample");
    }

    void couplets() {
        const QStringList lines = {
            QStringLiteral("路遥知马力，日久见人心。"), QStringLiteral("两人一般心，无钱堪买金；"),
            QStringLiteral("一人一般心，有钱难买针。"), QStringLiteral("相见易得好，久住难为人。")};
        // A line that ends in ； is only half a saying and takes the next line with it; one that
        // ends in 。 stands alone. So four lines give three sayings.
        QCOMPARE(joinCouplets(lines), (QStringList{QStringLiteral("路遥知马力，日久见人心。"),
                                                   QStringLiteral("两人一般心，无钱堪买金；一人一般心，有钱难买针。"),
                                                   QStringLiteral("相见易得好，久住难为人。")}));
        // Empty lines go, between the verses and at the end, but each verse keeps its own line.
        QCOMPARE(compactLines(QStringLiteral("八百标兵奔北坡\n\n炮兵并排北边跑\n\n")),
                 QStringLiteral("八百标兵奔北坡\n炮兵并排北边跑"));
    }

    void dreamLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("dream");
        QTest::addColumn<QString>("reading");
        // 主 opens the reading and stays part of it.
        QTest::newRow("reading with 主") << QStringLiteral("天光照主疾病除") << QStringLiteral("天光照")
                                         << QStringLiteral("主疾病除");
        // 见 at the front and 者 before the reading are only frame words, so 笋 alone is left as the
        // dream.
        QTest::newRow("者 and 见 dropped")
            << QStringLiteral("见笋者主添子孙") << QStringLiteral("笋") << QStringLiteral("主添子孙");
        // Without 主 the cut falls after 者, which itself belongs to neither half.
        QTest::newRow("after 者") << QStringLiteral("针线得者百事就") << QStringLiteral("针线得")
                                  << QStringLiteral("百事就");
        // Neither 主 nor 者 is there, so the verdict 大吉 at the end marks the cut.
        QTest::newRow("closing verdict") << QStringLiteral("入王侯府库大吉") << QStringLiteral("入王侯府库")
                                         << QStringLiteral("大吉");
        QTest::newRow("贵人") << QStringLiteral("天门开贵人荐引") << QStringLiteral("天门开")
                              << QStringLiteral("贵人荐引");
        // No marker helps here, and the single 吉 at the end does not count as a verdict by itself.
        // The seven characters are cut after the fourth.
        QTest::newRow("four and three") << QStringLiteral("雷声恐怕移居吉") << QStringLiteral("雷声恐怕")
                                        << QStringLiteral("移居吉");
    }
    void dreamLines() {
        QFETCH(QString, line);
        QFETCH(QString, dream);
        QFETCH(QString, reading);
        bool inSample = false;
        const QJsonObject book = readJson(sample(QStringLiteral("dreambook.sample.json"))).object();
        // The flag keeps an earlier hit, since a later line that differs must not clear it.
        for (const QJsonValue& v : book.value(QStringLiteral("entries")).toArray())
            inSample = inSample || v.toObject().value(QStringLiteral("zhHans")).toString() == line;
        // Each row has to be a real line of the sample book, so the rules are not tested on
        // invented wording. The message names the line that is missing.
        QVERIFY2(inSample, qPrintable(line));
        const TextPair split = splitDreamLine(line);
        QCOMPARE(split.a, dream);
        QCOMPARE(split.b, reading);
    }

    // Two-part sayings of xiehouyu.json that its source cut where a pinyin note stood.
    void splitInsideBracket_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("split");
        // The first part opens a bracket it never closes, and the second closes one it never
        // opened. Both together show the cut.
        QTest::newRow("cut in a pinyin note")
            << QStringLiteral("坐飞机撵（ni") << QStringLiteral("n追赶）西北风") << true;
        // The pair around 饺子 is complete and must not hide the second bracket, which is still open
        // at the end.
        QTest::newRow("cut after a closed note")
            << QStringLiteral("扁食（饺子）馅里搀砒霜（pi shu") << QStringLiteral("ang）") << true;
        QTest::newRow("ASCII brackets") << QStringLiteral("苍蝇尥蹶子(li") << QStringLiteral("ao jue zi)") << true;
        // Brackets in both parts are harmless as long as each part closes its own.
        QTest::newRow("notes closed in each part")
            << QStringLiteral("坷垃（土块）地里撵兔子") << QStringLiteral("跑不快（比喻受拖累）") << false;
        // An open bracket in the first part is not enough: nothing in the second closes it, so
        // this is no cut note.
        QTest::newRow("second part only opens")
            << QStringLiteral("蛤蟆跳到热鏊（") << QStringLiteral("又蹦又跳") << false;
        QTest::newRow("no brackets") << QStringLiteral("外甥打灯笼") << QStringLiteral("照舅") << false;
    }
    void splitInsideBracket() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // The lit:: is needed because this slot has the same name; without it the call would find
        // the member, which takes no arguments.
        QTEST(lit::splitInsideBracket(TextPair{first, second}), "split");
    }

    // 笑林广记's blanks where its quotation marks were.
    void quotesFromBlanks_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("quoted");
        // A blank after a colon opens a quotation and one after an end mark closes it. The blanks
        // themselves vanish.
        QTest::newRow("said and answered")
            << QStringLiteral("过者骇曰： 此何店，而有官在内？ 旁人答曰： 此医官之店。 ")
            << QStringLiteral("过者骇曰：“此何店，而有官在内？”旁人答曰：“此医官之店。”");
        // The blank after 人问 opens speech although no colon stands before it.
        QTest::newRow("without a colon") << QStringLiteral("人问 此是何物？ 曰： 僵蚕。 ")
                                         << QStringLiteral("人问“此是何物？”曰：“僵蚕。”");
        // Of the two blanks in a row, the first closes one speech and the second opens the next.
        QTest::newRow("one closes, the next opens") << QStringLiteral("曰： 吃乌药。  然则，狗生病吃何药？ ")
                                                    << QStringLiteral("曰：“吃乌药。”“然则，狗生病吃何药？”");
        // Both blanks after the colon open something: speech first, then the quoted word. The
        // blank behind 屎 closes the inner pair, so it gets single marks.
        QTest::newRow("a word quoted inside") << QStringLiteral("学生问先生曰：  屎 字如何写？ 师一时忘却。")
                                              << QStringLiteral("学生问先生曰：“‘屎’字如何写？”师一时忘却。");
        QTest::newRow("inside, after a comma") << QStringLiteral("妻曰： 《大学》是书名， 之道 是书中之道理。 ")
                                               << QStringLiteral("妻曰：“《大学》是书名，‘之道’是书中之道理。”");
        // Outside speech a term gets the outer double marks. The closing blank stands before 。, so
        // an end mark cannot be required in front of it.
        QTest::newRow("a term quoted outside speech") << QStringLiteral("一先生讲书，至 康子馈药 。徒问： 是煎药？ ")
                                                      << QStringLiteral("一先生讲书，至“康子馈药”。徒问：“是煎药？”");
        // The same kind of term takes single marks here, because speech is already open around it.
        QTest::newRow("a term quoted inside speech")
            << QStringLiteral("先生曰： 上节 乡人傩 ，傩的自然是丸药。下节如何就 厩焚 起来！ ")
            << QStringLiteral("先生曰：“上节‘乡人傩’，傩的自然是丸药。下节如何就‘厩焚’起来！”");
        // Two quotations are open at the end, so the two last blanks close the inner one first: ’
        // and then ”.
        QTest::newRow("both close at the end")
            << QStringLiteral("答曰： 拙夫吩咐： 须待我肉冷。  ") << QStringLiteral("答曰：“拙夫吩咐：‘须待我肉冷。’”");
        // Two blanks open a quotation but only one closes, so the line does not come out even. It
        // then gets no marks at all rather than guessed ones.
        QTest::newRow("left open: blanks only go")
            << QStringLiteral("客曰： 我只听见人家骂说， 偷我的碗，拿去盛骨头。 ")
            << QStringLiteral("客曰：我只听见人家骂说，偷我的碗，拿去盛骨头。");
        // Three blanks open and three close, yet there are only two kinds of marks, so a third
        // level cannot be shown and the blanks are just removed.
        QTest::newRow("three deep: blanks only go")
            << QStringLiteral("甲曰： 乙曰： 丙曰： 好。   ") << QStringLiteral("甲曰：乙曰：丙曰：好。");
        QTest::newRow("no blanks") << QStringLiteral("裁缝裁衣，久不肯下剪。")
                                   << QStringLiteral("裁缝裁衣，久不肯下剪。");
    }
    void quotesFromBlanks() {
        QFETCH(QString, line);
        QTEST(lit::quotesFromBlanks(line), "quoted");
    }

    // A section's text into jokes: title lines, blank lines, titles glued to the joke before.
    void splitJokes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("jokes");
        // The joke's text also goes through the quotation step: the blanks around 此何店？ come out as
        // marks.
        QTest::newRow("title, line, title, line")
            << QStringLiteral("医官\n医人冠带而坐。过者骇曰： 此何店？ \n写真\n有写真者，绝无生意。\n")
            << QStringList{QStringLiteral("医官|医人冠带而坐。过者骇曰：“此何店？”"),
                           QStringLiteral("写真|有写真者，绝无生意。")};
        // Blank lines, also one with just a full-width space, neither end a joke nor stay in it.
        // Its paragraphs are joined by a single line break.
        QTest::newRow("blank lines between and inside")
            << QStringLiteral("\n\n医官\n\n医人买得札付。\n\n过者骇之。\n　\n写真\n\n有写真者。\n\n")
            << QStringList{QStringLiteral("医官|医人买得札付。\n过者骇之。"), QStringLiteral("写真|有写真者。")};
        // 杨相公 follows the end of a joke on the same line, and the next line is text and not a
        // title. So it must be the missing title, and the blank before it still closes the speech.
        QTest::newRow("title glued to the joke before")
            << QStringLiteral("借粮\n孔子攒眉曰： 粮便骗了一担，只是文理不通。 杨相公\n一人问曰： 相公尊姓？ \n")
            << QStringList{QStringLiteral("借粮|孔子攒眉曰：“粮便骗了一担，只是文理不通。”"),
                           QStringLiteral("杨相公|一人问曰：“相公尊姓？”")};
        // The short tail 再读 looks like a glued title, but the next line 写真 is a title already, so
        // the tail stays with the joke.
        QTest::newRow("last words before a title are the joke's")
            << QStringLiteral("讲书\n先生曰： 读到此处。 再读\n写真\n有写真者。")
            << QStringList{QStringLiteral("讲书|先生曰：“读到此处。”再读"), QStringLiteral("写真|有写真者。")};
        // Text before the first title belongs to no joke and is left out.
        QTest::newRow("a preface is no joke")
            << QStringLiteral("此书乃游戏之作，博人一笑。\n头嫩\n此头尚嫩，下不得刀。")
            << QStringList{QStringLiteral("头嫩|此头尚嫩，下不得刀。")};
        // 缺文 has no text behind it, so it gives no joke rather than an empty one.
        QTest::newRow("a title without a joke")
            << QStringLiteral("头嫩\n此头尚嫩。\n缺文\n") << QStringList{QStringLiteral("头嫩|此头尚嫩。")};
        // The carriage return, the full-width indent and the note number ③ must all go, or they
        // would end up in the stored joke.
        QTest::newRow("CR LF, indents, footnote numbers")
            << QStringLiteral("二医\r\n　　富家延二医，一大方，一幼科③。\r\n")
            << QStringList{QStringLiteral("二医|富家延二医，一大方，一幼科。")};
        // Kept as every stored text is: a character GBK lacks stays (the files hold GB18030), a
        // lost one shows as □, half a surrogate pair goes.
        QTest::newRow("characters outside GBK") << QStringLiteral("怪字\n问：𠮷字何音？答以\uFFFD。\xD800\n")
                                                << QStringList{QStringLiteral("怪字|问：𠮷字何音？答以□。")};
    }
    void splitJokes() {
        QFETCH(QString, text);
        QTEST(jokeRows(lit::splitJokes(text)), "jokes");
    }

    // The book's folder: sections in the book's order, the bawdy ones left out, a section the
    // order does not know after the others, a joke told twice kept once.
    void jokeBook() {
        QTemporaryDir dir;
        // The order here is not the one expected back: 术业部 is written first but read after 腐流部. 偷肉
        // and 帽内 tell the same joke, with only the title and the last mark (。 or ！) different. As
        // 腐流部 comes first, 帽内 is kept and 偷肉 dropped.
        const QList<QPair<QString, QString>> sections = {
            {QStringLiteral("术业部"), QStringLiteral("头嫩\n此头尚嫩。\n偷肉\n厨子窃肉，藏于帽内。\n")},
            {QStringLiteral("古艳部"), QStringLiteral("艳事\n某生夜会。\n")},
            {QStringLiteral("闺风部"), QStringLiteral("扇坟\n妻以扇扇之。\n")},
            {QStringLiteral("腐流部"), QStringLiteral("帽内\n厨子窃肉，藏于帽内！\n读别字\n庸师惯读别字。\n")},
            {QStringLiteral("补遗部"), QStringLiteral("末条\n补一笑。\n")},
        };
        for (const auto& [name, text] : sections) {
            QVERIFY(QDir(dir.path()).mkpath(name));
            QFile f(QDir(dir.path()).filePath(name + QStringLiteral("/text.txt")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file is closed when f goes out of scope at the end of each round, so the text is
            // on disk before the book is read.
            f.write(text.toUtf8());
        }
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("空部"))); // a folder without text
        QStringList got;
        for (const JokeSection& s : readJokeBook(dir.path()))
            got << s.name + u':' + jokeRows(s.jokes).join(u'/');
        // 古艳部 and 闺风部 are left out, 空部 gives no section, and 补遗部, which the order does not know,
        // comes last.
        QCOMPARE(got, (QStringList{QStringLiteral("腐流部:帽内|厨子窃肉，藏于帽内！/读别字|庸师惯读别字。"),
                                   QStringLiteral("术业部:头嫩|此头尚嫩。"), QStringLiteral("补遗部:末条|补一笑。")}));
    }

    // Our own folklore files: each entry has its fields filled, no entry twice, and the text keeps
    // to what the content files can hold.
    void folkloreFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("brain teasers") << QStringLiteral("naojin.json")
                                       << QStringList{QStringLiteral("q"), QStringLiteral("a")};
        QTest::newRow("tongue twisters") << QStringLiteral("rkouling.json")
                                         << QStringList{QStringLiteral("title"), QStringLiteral("text")};
        QTest::newRow("jokes") << QStringLiteral("xiaohua.json")
                               << QStringList{QStringLiteral("title"), QStringLiteral("text")};
        // The section must be filled too, but it takes no part in the search for duplicates, which
        // uses the first two fields.
        QTest::newRow("dreams") << QStringLiteral("meng.json")
                                << QStringList{QStringLiteral("dream"), QStringLiteral("reading"),
                                               QStringLiteral("section")};
    }
    void folkloreFiles() {
        QFETCH(QString, file);
        QFETCH(QStringList, fields);
        const QString content = contentFolder();
        const QString path = QDir(content).filePath(QStringLiteral("folklore/") + file);
        // Without the content folder or the file the row is skipped and not failed, so the test
        // can run before the texts exist.
        if (content.isEmpty() || !QFileInfo::exists(path))
            QSKIP("folklore file not written yet");
        const QJsonArray all = readJsonArray(path);
        QVERIFY(!all.isEmpty());
        QSet<QString> seen;
        for (const QJsonValue& v : all) {
            QVERIFY(v.isObject());
            const QJsonObject o = v.toObject();
            for (const QString& f : fields) {
                // A missing field is not a string, so it fails here just as an empty or blank one
                // does.
                QVERIFY2(o.value(f).isString() && !o.value(f).toString().trimmed().isEmpty(),
                         qPrintable(QStringLiteral("%1: empty %2").arg(file, f)));
                // Cleaning must change nothing: the file has to hold the text in the form in which
                // it will be stored.
                QCOMPARE(cleanText(o.value(f).toString()), o.value(f).toString());
            }
            // The key joins the first two fields, so two jokes may share a title if their texts
            // differ. Each row therefore has to list at least two fields, the telling ones first.
            const QString key = textKey(o.value(fields.at(0)).toString() + o.value(fields.at(1)).toString());
            QVERIFY2(!seen.contains(key),
                     qPrintable(QStringLiteral("%1: twice: %2").arg(file, o.value(fields.at(0)).toString())));
            seen.insert(key);
        }
    }
};

MOZHI_TEST_MAIN(TestLiteratureCollections)
#include "tst_literature_collections.moc"

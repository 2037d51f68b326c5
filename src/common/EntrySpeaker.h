#pragma once

#include <QString>
#include <QToolButton>
#include <functional>

class QPlainTextEdit;
class QTextEdit;

namespace mozhi {

// A small speaker beside an entry's pinyin that reads the headword in a human voice
// (readaloud::read with the entry's pinyin). It shows with the first entry and is enabled where
// recordings of the entry are beside the program; its hint says what plays. It looks again when
// its window is activated, since the speech settings may have turned the real voices off.
class EntrySpeaker : public QToolButton {
public:
    // noun: what an entry is ("字", "词", "成语"); readCaption: the window's read-aloud tool, named
    // in the hint where there is nothing recorded.
    EntrySpeaker(QWidget* parent, const QString& objectName, const QString& noun, const QString& readCaption);

    // The entry shown; an empty headword hides the speaker.
    void setEntry(const QString& headword, const QString& pinyin);

    // Rides on an entry view at the end of the text that shows the pinyin, following the view's
    // scrolling and layout; hidden while the view does not show the pinyin.
    void rideOn(QPlainTextEdit* view);
    void rideOn(QTextEdit* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void place();
    template <typename View> void ride(View* view);

    QString m_noun;
    QString m_readCaption;
    QString m_headword;
    QString m_pinyin;
    QWidget* m_watchedWindow = nullptr;
    // Where the pinyin's text ends in the view's viewport; invalid when the view does not show it.
    std::function<QRect(const QString& pinyin)> m_pinyinEnd;
};

} // namespace mozhi

#pragma once

#include "windows/characters/CharacterList.h"

#include <QUrl>
#include <QWidget>

class QLineEdit;

namespace mozhi {

class WebView;

// The stroke-order animation of one character: found in the character file, and played from the
// animation page when the file marks one as available; otherwise a local page says there is none.
class StrokeOrderWindow : public QWidget, public StrokeOrderViewer {
    Q_OBJECT
public:
    explicit StrokeOrderWindow(QWidget* parent = nullptr);

    // "查笔顺".
    void search();
    void lookUpStrokeOrder(const QString& character) override;

    // The text an animation page holds only when it embeds an animation.
    static constexpr const char* kMarker = "embed_hsk0";

signals:
    // A document finished loading and was checked: whether it holds an animation.
    void pageSettled(bool animated);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pageCompleted();

    QLineEdit* m_input = nullptr;
    WebView* m_web = nullptr;
    // Set when an animation page is asked for, cleared by the next completed page.
    bool m_requested = false;
    QUrl m_animation; // the page asked for
};

} // namespace mozhi

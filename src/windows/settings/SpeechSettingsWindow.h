#pragma once

#include <QWidget>
#include <memory>

class QRadioButton;
class QComboBox;
class QPlainTextEdit;
class QSlider;

namespace mozhi {

class SpeechEngine;

// The speech settings: owns the Chinese and English reading voices (spvcn, spven) and the two
// test voices (spv, spv2), loads the saved choices from tts.ini at creation and stores them on
// "确定".
class SpeechSettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SpeechSettingsWindow(QWidget* parent = nullptr);
    ~SpeechSettingsWindow() override;

    SpeechEngine& spvcn() { return *m_spvcn; }
    SpeechEngine& spven() { return *m_spven; }

    void testChinese();
    void testEnglish();
    void accept();
    void cancel();

protected:
    // The first show starts the speech engine, so that its voices can be chosen.
    void showEvent(QShowEvent* event) override;

private:
    struct Setting {
        int voice = 0;
        int volume = 80;
        int rate = 0;
    };
    struct Group {
        QComboBox* voices = nullptr;
        QSlider* volume = nullptr;
        QSlider* rate = nullptr;
        QPlainTextEdit* text = nullptr;
        Setting applied; // what the reading voice has; "取消" puts the controls back to it
    };
    QWidget* buildGroup(const QString& title, const QString& name, Group& group, const QString& testText);
    void load();
    static void apply(SpeechEngine& voice, const Group& group);
    static void showSetting(Group& group, const Setting& setting);

    std::unique_ptr<SpeechEngine> m_spvcn;
    std::unique_ptr<SpeechEngine> m_spven;
    std::unique_ptr<SpeechEngine> m_spv;
    std::unique_ptr<SpeechEngine> m_spv2;
    Group m_cn;
    Group m_en;
    // "真人发音优先" / "只用语音合成": the Chinese readings prefer recordings of a human voice, or
    // use the speech voice alone (tts.ini [spvcn] RealVoice, 1 unless set), and what the reading
    // service has of it.
    void showVoiceChoice(bool realVoices);
    QRadioButton* m_realVoice = nullptr;
    QRadioButton* m_synthesisOnly = nullptr;
    bool m_realVoiceApplied = true;
};

} // namespace mozhi

#include "windows/settings/SpeechSettingsWindow.h"

#include "common/Action.h"
#include "common/LinkLabel.h"
#include "common/Platform.h"
#include "common/Windows.h"
#include "settings/SiteSettings.h"
#include "settings/TtsIni.h"
#include "speech/ReadAloud.h"
#include "speech/SpeechEngine.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace mozhi {

namespace {

const QString kRealVoiceKey = QStringLiteral("RealVoice");

QSlider* slider(int low, int high, const QString& name, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(low, high);
    return s;
}

} // namespace

SpeechSettingsWindow::SpeechSettingsWindow(QWidget* parent)
    : QWidget(parent), m_spvcn(platform::createSpeechEngine()), m_spven(platform::createSpeechEngine()),
      m_spv(platform::createSpeechEngine()), m_spv2(platform::createSpeechEngine()) {
    setObjectName(QStringLiteral("ftts"));
    setWindowTitle(QStringLiteral("墨知大辞典语音设置"));

    auto* root = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    root->addLayout(groups);
    groups->addWidget(buildGroup(QStringLiteral("汉语朗读设置"), QStringLiteral("cn"), m_cn,
                                 QStringLiteral("欢迎使用墨知大辞典。\r\nThank you very much.")));
    groups->addWidget(buildGroup(QStringLiteral("英语朗读设置"), QStringLiteral("en"), m_en,
                                 QStringLiteral("Welcome to use the awesome dictionary.\r\nThank you very much.")));
    // The choice between the recordings of a human voice and the speech voice alone.
    auto* voiceChoice = new QGroupBox(QStringLiteral("汉语发音"), this);
    voiceChoice->setObjectName(QStringLiteral("voiceChoice"));
    auto* choiceRow = new QHBoxLayout(voiceChoice);
    m_realVoice = new QRadioButton(QStringLiteral("真人发音优先"), voiceChoice);
    m_realVoice->setObjectName(QStringLiteral("realVoice"));
    m_realVoice->setToolTip(
        QStringLiteral("汉字按读音播放真人录音，词语和成语播放整词录音；没有录音的仍由汉语声音朗读"));
    m_synthesisOnly = new QRadioButton(QStringLiteral("只用语音合成"), voiceChoice);
    m_synthesisOnly->setObjectName(QStringLiteral("synthesisOnly"));
    m_synthesisOnly->setToolTip(QStringLiteral("一切朗读都由上面设置的汉语声音完成"));
    choiceRow->addWidget(m_realVoice);
    choiceRow->addWidget(m_synthesisOnly);
    choiceRow->addStretch(1);
    root->addWidget(voiceChoice);

    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    auto* download = new LinkLabel(QStringLiteral("不能发音，下载语音引擎"), this);
    download->setObjectName(QStringLiteral("downloadLabel"));
    onAction(download, &LinkLabel::clicked, this, [] { openAddress(onlinePage(QStringLiteral("/tts/"))); });
    // Without the maker's download page, the hint names what gives this system its voices.
    offerOnlyWith(download, SiteSettings::current().online(),
                  QStringLiteral("未设置网站地址，无处下载。本机的语音来自系统的语音服务：请安装 "
                                 "speech-dispatcher 与 espeak-ng（Debian：apt install speech-dispatcher "
                                 "espeak-ng），然后重新打开本程序。"));
    buttons->addWidget(download);
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    onAction(ok, &QPushButton::clicked, this, &SpeechSettingsWindow::accept);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    onAction(cancel, &QPushButton::clicked, this, &SpeechSettingsWindow::cancel);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    load();
    setFixedSize(sizeHint());
    windows::centreOnDesktop(this);
    // The platform's engine starts when a voice is first needed (this window shown, or a first
    // reading) and takes a few seconds to list its voices: load again once they are in.
    if (!m_spvcn->isReady())
        m_spvcn->whenReady([this] { runAction([this] { load(); }); });
    // Every window reads aloud through these two voices from now on.
    readaloud::setVoices(m_spvcn.get(), m_spven.get());
}

SpeechSettingsWindow::~SpeechSettingsWindow() {
    readaloud::reset();
}

void SpeechSettingsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_spvcn->start();
}

QWidget* SpeechSettingsWindow::buildGroup(const QString& title, const QString& name, Group& group,
                                          const QString& testText) {
    auto* frame = new QGroupBox(title, this);
    auto* grid = new QGridLayout(frame);
    group.voices = new QComboBox(frame);
    group.voices->setObjectName(name + QStringLiteral("Voices"));
    group.voices->setEditable(false);
    // The engine may offer thousands of voices with long names: the list keeps a sensible width
    // (its pop-up is wider) instead of growing to the longest name, and typing a name's first
    // letters picks it.
    group.voices->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    group.voices->setMinimumContentsLength(26);
    group.voices->setMaxVisibleItems(20);
    if (auto* view = qobject_cast<QListView*>(group.voices->view())) {
        view->setUniformItemSizes(true);
        view->setMinimumWidth(360);
    }
    group.volume = slider(0, 100, name + QStringLiteral("Volume"), frame);
    group.rate = slider(-10, 10, name + QStringLiteral("Rate"), frame);
    group.text = new QPlainTextEdit(frame);
    group.text->setObjectName(name + QStringLiteral("Text"));
    group.text->setPlainText(testText);
    group.text->setFixedHeight(60);
    auto* test = new QPushButton(QStringLiteral("测试语音"), frame);
    test->setObjectName(name + QStringLiteral("Test"));
    onAction(test, &QPushButton::clicked, this,
             name == QLatin1String("cn") ? &SpeechSettingsWindow::testChinese : &SpeechSettingsWindow::testEnglish);

    grid->addWidget(new QLabel(QStringLiteral("声音:"), frame), 0, 0);
    grid->addWidget(group.voices, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("音量:"), frame), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("低"), frame), 1, 1);
    grid->addWidget(group.volume, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("高"), frame), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("音速:"), frame), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("慢"), frame), 2, 1);
    grid->addWidget(group.rate, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("快"), frame), 2, 3);
    grid->addWidget(group.text, 3, 0, 1, 4);
    grid->addWidget(test, 4, 3);
    return frame;
}

void SpeechSettingsWindow::load() {
    // The recordings need no speech engine: their choice is loaded before the voices.
    m_realVoiceApplied = ttsini::readInt(QStringLiteral("spvcn"), kRealVoiceKey, 1) != 0;
    showVoiceChoice(m_realVoiceApplied);
    readaloud::setRealVoices(m_realVoiceApplied);
    readaloud::setRecordingVolume(ttsini::readInt(QStringLiteral("spvcn"), QStringLiteral("Volume"), 80));

    const QStringList voices = m_spvcn->voices();
    m_cn.voices->clear();
    m_en.voices->clear();
    m_cn.voices->addItems(voices);
    m_en.voices->addItems(voices);

    // The first failure (no voices, an index the list does not have) ends the loading; what was
    // applied before stays applied.
    struct Saved {
        const char* section;
        SpeechEngine* voice;
        Group* group;
        int index = 0;
    };
    // Without a stored choice each role starts with a voice of its own language: the engine's
    // first voice may read any language at all.
    const QList<QLocale> locales = m_spvcn->voiceLocales();
    Saved saved[] = {{"spvcn", m_spvcn.get(), &m_cn, preferredVoice(voices, locales, QLocale::Chinese)},
                     {"spven", m_spven.get(), &m_en, preferredVoice(voices, locales, QLocale::English)}};
    for (Saved& s : saved) {
        const QString section = QString::fromLatin1(s.section);
        s.index = ttsini::readInt(section, QStringLiteral("Voice"), s.index);
        if (!s.voice->setVoice(s.index))
            return;
        s.group->applied.voice = s.index;
        const int volume = ttsini::readInt(section, QStringLiteral("Volume"), 80);
        s.voice->setVolume(volume);
        s.group->volume->setValue(volume);
        s.group->applied.volume = volume;
        const int rate = ttsini::readInt(section, QStringLiteral("Rate"), 0);
        s.voice->setRate(rate);
        s.group->rate->setValue(rate);
        s.group->applied.rate = rate;
    }
    for (const Saved& s : saved)
        s.group->voices->setCurrentIndex(s.index);
}

void SpeechSettingsWindow::showSetting(Group& group, const Setting& setting) {
    group.voices->setCurrentIndex(setting.voice);
    group.volume->setValue(setting.volume);
    group.rate->setValue(setting.rate);
}

void SpeechSettingsWindow::apply(SpeechEngine& voice, const Group& group) {
    if (group.voices->currentIndex() < 0)
        return; // no voices: nothing to give
    voice.setVoice(group.voices->currentIndex());
    voice.setVolume(group.volume->value());
    voice.setRate(group.rate->value());
}

void SpeechSettingsWindow::testChinese() {
    apply(*m_spv, m_cn);
    m_spv2->stop();
    m_spv->stop();
    m_spv->speak(m_cn.text->toPlainText());
}

void SpeechSettingsWindow::testEnglish() {
    apply(*m_spv2, m_en);
    m_spv->stop();
    m_spv2->stop();
    m_spv2->speak(m_en.text->toPlainText());
}

void SpeechSettingsWindow::accept() {
    m_spv->stop();
    m_spv2->stop();
    apply(*m_spvcn, m_cn);
    apply(*m_spven, m_en);
    const std::pair<const char*, Group*> groups[] = {{"spvcn", &m_cn}, {"spven", &m_en}};
    for (const auto& [section, group] : groups) {
        group->applied = {group->voices->currentIndex(), group->volume->value(), group->rate->value()};
        const QString s = QString::fromLatin1(section);
        ttsini::writeInt(s, QStringLiteral("Voice"), group->voices->currentIndex());
        ttsini::writeInt(s, QStringLiteral("Volume"), group->volume->value());
        ttsini::writeInt(s, QStringLiteral("Rate"), group->rate->value());
    }
    m_realVoiceApplied = m_realVoice->isChecked();
    readaloud::setRealVoices(m_realVoiceApplied);
    // Without voices the sliders were never loaded: the recordings keep their volume.
    if (m_cn.voices->currentIndex() >= 0)
        readaloud::setRecordingVolume(m_cn.volume->value());
    // The key is written once the choice differs from what the file says (on without the key):
    // untouched, "确定" writes the voices' six keys and nothing else.
    if (m_realVoiceApplied != (ttsini::readInt(QStringLiteral("spvcn"), kRealVoiceKey, 1) != 0))
        ttsini::writeInt(QStringLiteral("spvcn"), kRealVoiceKey, m_realVoiceApplied ? 1 : 0);
    close();
}

void SpeechSettingsWindow::cancel() {
    // Nothing applied, nothing written; the controls go back to what the voices have, so the
    // window shows the truth when it opens again.
    showSetting(m_cn, m_cn.applied);
    showSetting(m_en, m_en.applied);
    showVoiceChoice(m_realVoiceApplied);
    close();
}

void SpeechSettingsWindow::showVoiceChoice(bool realVoices) {
    // One of the two is always checked: an exclusive pair is set by checking the other one.
    (realVoices ? m_realVoice : m_synthesisOnly)->setChecked(true);
}

} // namespace mozhi

#include "platform/sound/qt_audio_output.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include "platform/sound/audio_pump.h"

namespace tt {

QtAudioOutput::QtAudioOutput(SoundEngine& engine, SoundEngine::Log log, int bufferMs,
                             std::optional<QAudioDevice> device)
    : m_engine(engine), m_log(std::move(log)) {
    QAudioDevice dev = device ? *device : QMediaDevices::defaultAudioOutput();
    if (dev.isNull()) {
        fail("no audio output device");
        return;
    }
    m_thread.setObjectName("tt-audio");
    m_thread.start(QThread::TimeCriticalPriority);
    m_audioSide = std::make_unique<QObject>();
    m_audioSide->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_audioSide.get(), [&] { startOnAudioThread(dev, bufferMs); }, Qt::BlockingQueuedConnection);
    if (!m_sink) {
        m_thread.quit();
        m_thread.wait();
    }
}

QtAudioOutput::~QtAudioOutput() {
    m_engine.setWake({});
    if (m_thread.isRunning()) {
        QMetaObject::invokeMethod(
            m_audioSide.get(), [this] { stopOnAudioThread(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
}

void QtAudioOutput::fail(const std::string& why) {
    m_engine.setOutputAvailable(false);
    if (m_log) m_log("sound: " + why + "; running silent");
}

void QtAudioOutput::startOnAudioThread(const QAudioDevice& device, int bufferMs) {
    QAudioFormat format;
    format.setSampleRate(m_engine.sampleRate());
    format.setChannelCount(2);
    format.setChannelConfig(QAudioFormat::ChannelConfigStereo);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format)) format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        fail("audio device '" + device.description().toStdString() + "' refuses " +
             std::to_string(m_engine.sampleRate()) + " Hz stereo");
        return;
    }
    const bool isFloat = format.sampleFormat() == QAudioFormat::Float;
    auto* sink = new QAudioSink(device, format, m_audioSide.get());
    sink->setBufferSize(format.bytesForDuration(qint64(bufferMs) * 1000));
    // Written to rather than read from: a sink that pulls takes whole periods longer than this buffer.
    QIODevice* stream = sink->start();
    if (!stream || sink->error() != QAudio::NoError) {
        delete sink;
        fail("audio device '" + device.description().toStdString() + "' cannot start");
        return;
    }
    m_pump = new AudioPump(m_engine, *sink, *stream, isFloat);
    m_pump->setParent(m_audioSide.get());
    m_pump->start(kPumpMs);
    m_sink = sink;
    m_bufferMs = format.durationForBytes(static_cast<qint32>(sink->bufferSize())) / 1000.0;
    QObject::connect(sink, &QAudioSink::stateChanged, m_audioSide.get(), [this, sink](QAudio::State state) {
        if (state == QAudio::StoppedState && sink->error() != QAudio::NoError)
            QMetaObject::invokeMethod(
                &m_appSide, [this] { fail("audio device stopped with an error"); }, Qt::QueuedConnection);
    });
    m_engine.setWake([pump = m_pump] {
        if (pump->takeSleeping())
            QMetaObject::invokeMethod(
                pump, [pump] { pump->wake(); }, Qt::QueuedConnection);
    });
    m_engine.setOutputAvailable(true);
}

void QtAudioOutput::stopOnAudioThread() {
    delete m_pump;
    m_pump = nullptr;
    if (m_sink) m_sink->stop();
    delete m_sink;
    m_sink = nullptr;
}

}  // namespace tt

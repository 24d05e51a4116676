/*
 * Opens the audio device and runs it from a dedicated thread. The constructor picks a format,
 * starts the thread and waits while startOnAudioThread creates the sink and the pump there; only
 * then does it hook up the engine's wake call and mark the output available. The sink and pump are
 * made and deleted on the audio thread, so the destructor sends their teardown there and waits for
 * it. Both sides share m_sleeping: the wake call clears it and posts the pump's wake.
 */
#include "platform/sound/qt_audio_output.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QAudioFormat>
#include <QAudioSink>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/sound/audio_pump.h"

namespace tt {

namespace {

std::int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

QtAudioOutput::QtAudioOutput(SoundEngine& engine, SoundEngine::Log log, double bufferMs,
                             std::optional<QAudioDevice> device)
    : m_engine(engine), m_log(std::move(log)) {
    m_device = device ? *device : QMediaDevices::defaultAudioOutput();
    if (m_device.isNull()) {
        fail("no audio output device");
        return;
    }
    m_format.setSampleRate(m_engine.sampleRate());
    m_format.setChannelCount(2);
    m_format.setChannelConfig(QAudioFormat::ChannelConfigStereo);
    m_format.setSampleFormat(QAudioFormat::Float);
    if (!m_device.isFormatSupported(m_format)) m_format.setSampleFormat(QAudioFormat::Int16);
    if (!m_device.isFormatSupported(m_format)) {
        fail("audio device '" + m_device.description().toStdString() + "' refuses " +
             std::to_string(m_engine.sampleRate()) + " Hz stereo");
        return;
    }
    m_thread.setObjectName("tt-audio");
    m_thread.start(QThread::TimeCriticalPriority);
    m_audioSide = std::make_unique<QObject>();
    m_audioSide->moveToThread(&m_thread);
    bool started = false;
    // Blocking is what lets the lambda capture bufferMs and started by reference, and makes
    // started valid on return.
    QMetaObject::invokeMethod(
        m_audioSide.get(),
        [&] {
            raisePriority();
            started = startOnAudioThread(bufferMs);
        },
        Qt::BlockingQueuedConnection);
    if (!started) {
        m_thread.quit();
        m_thread.wait();
        return;
    }
    m_engine.setWake([this] {
        // The exchange lets one caller through per sleep, so many sounds asked in a row post a
        // single wake.
        if (m_sleeping.exchange(false))
            QMetaObject::invokeMethod(
                m_audioSide.get(),
                [this] {
                    if (m_pump) m_pump->wake();
                },
                Qt::QueuedConnection);
    });
    m_engine.setOutputAvailable(true);
}

QtAudioOutput::~QtAudioOutput() {
    // Cleared first, because the wake call holds this. The blocking call below must come from a
    // thread other than the audio one, or it would wait for itself; after a failed start the
    // thread is not running and nothing is left to stop.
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

void QtAudioOutput::log(const std::string& line) {
    // The line waits for the event loop of m_appSide's thread, and is dropped if the output is
    // destroyed before that.
    QMetaObject::invokeMethod(
        &m_appSide,
        [this, line] {
            if (m_log) m_log(line);
        },
        Qt::QueuedConnection);
}

// Real-time scheduling first, a better nice value next; either may be refused (no privilege, no
// real-time budget), and then the thread keeps the priority it has.
void QtAudioOutput::raisePriority() {
    sched_param param{};
    param.sched_priority = std::min(10, sched_get_priority_max(SCHED_FIFO));
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) {
        log("sound: the audio thread runs at real-time priority");
        return;
    }
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -10) == 0) {
        log("sound: the audio thread runs at nice -10 (real-time priority refused)");
        return;
    }
    log("sound: the audio thread keeps its normal priority (the system refuses a higher one)");
}

// What the pump writes reaches the sound server through its client library's own thread (PulseAudio's
// "threaded-ml"), which runs at normal priority: on a busy machine it is the one that runs late, and
// the device with it. It gets the audio thread's scheduling where the system allows.
void QtAudioOutput::raiseClientThreads() {
    int policy = 0;
    sched_param ours{};
    if (pthread_getschedparam(pthread_self(), &policy, &ours) != 0) return;
    // Each directory here is named after a thread id of this process, and its comm file holds the
    // thread's name with a newline, hence trimmed.
    const QDir tasks("/proc/self/task");
    int raised = 0, found = 0;
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + "/comm"));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "threaded-ml") continue;
        ++found;
        const pid_t id = static_cast<pid_t>(tid.toInt());
        // If the audio thread itself did not get real-time scheduling, the policy test fails and
        // only the nice value is tried.
        if ((policy == SCHED_FIFO || policy == SCHED_RR) && sched_setscheduler(id, policy, &ours) == 0)
            ++raised;
        else if (setpriority(PRIO_PROCESS, static_cast<id_t>(id), -10) == 0)
            ++raised;
    }
    if (found)
        log("sound: " + std::to_string(raised) + " of the sound server's " + std::to_string(found) +
            " client threads run at the audio thread's priority");
}

bool QtAudioOutput::startOnAudioThread(double bufferMs) {
    const bool isFloat = m_format.sampleFormat() == QAudioFormat::Float;
    auto* sink = new QAudioSink(m_device, m_format, m_audioSide.get());
    // bytesForDuration takes microseconds: 8 ms is 8000, which at 48000 Hz stereo float is 384
    // frames or 3072 bytes.
    sink->setBufferSize(m_format.bytesForDuration(std::llround(bufferMs * 1000)));
    // Written to rather than read from: a sink that pulls takes whole periods longer than this buffer.
    QIODevice* stream = sink->start();
    if (!stream || sink->error() != QAudio::NoError) {
        delete sink;
        fail("audio device '" + m_device.description().toStdString() + "' cannot start");
        return false;
    }
    // Only threads that already exist can be found, so this comes after the sink's start.
    raiseClientThreads();
    const qint32 grantedBytes = static_cast<qint32>(sink->bufferSize());
    // The device may grant another size than asked, so the engine's timing and the pump interval
    // follow the granted one: 8 ms gives 8 / 3, cut to 2 ms, and a 2 ms buffer gives 0, raised to
    // 1 ms.
    m_bufferMs = m_format.durationForBytes(grantedBytes) / 1000.0;
    m_engine.setTiming(steadyNanoseconds, m_format.framesForBytes(grantedBytes));
    m_sleeping.store(false);
    m_pump = new AudioPump(m_engine, *sink, *stream, isFloat, m_sleeping);
    m_pump->setParent(m_audioSide.get());
    m_sink = sink;
    // Topped up at least three times per buffer.
    m_pump->start(std::clamp(static_cast<int>(m_bufferMs / 3), 1, kPumpMs));
    // With m_audioSide as context this runs on the audio thread. The test against m_sink ignores a
    // sink that is no longer the current one, and a stop without an error is not reported.
    QObject::connect(sink, &QAudioSink::stateChanged, m_audioSide.get(), [this, sink](QAudio::State state) {
        if (state == QAudio::StoppedState && sink->error() != QAudio::NoError && sink == m_sink) {
            m_engine.setOutputAvailable(false);
            m_engine.report(SoundEngine::Report::DeviceFailed);
        }
    });
    return true;
}

void QtAudioOutput::stopOnAudioThread() {
    // The pump goes first: it was built on references to the sink and its stream.
    AudioPump* pump = m_pump;
    m_pump = nullptr;
    delete pump;
    if (m_sink) m_sink->stop();
    delete m_sink;
    m_sink = nullptr;
}

}  // namespace tt

/*
 * Drives a loaded plug-in from a thread of its own, as a host's audio thread would. The
 * constructor gives the plug-in the play head, prepares it at 48 kHz with 512-sample blocks and
 * then starts the loop. Each pass clears both buffers, calls processBlock, counts the note-ons
 * and, while the play head plays, moves its position on by one block. The test may flip `playing`
 * from its own thread while the plug-in reads the atomics.
 */
#pragma once

// A host's audio thread for the built module loaded through JUCE's hosting:
// blocks of 512 samples at 48 kHz in real time, whether the host's transport
// (120 BPM, 4/4) rolls or not, counting the note-ons the plug-in sends.
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace rv::test {

class HostPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying(playing.load());
        info.setBpm(120.0);
        info.setPpqPosition(ppq.load());
        info.setTimeInSamples(samples.load());
        info.setTimeInSeconds(static_cast<double>(samples.load()) / 48000.0);
        info.setTimeSignature(juce::AudioPlayHead::TimeSignature{4, 4});
        return info;
    }

    std::atomic<bool> playing{true};
    std::atomic<double> ppq{0.0};
    std::atomic<juce::int64> samples{0};
};

class HostAudioThread
{
public:
    explicit HostAudioThread(juce::AudioPluginInstance& instance, bool rolling = true) : plugin(instance)
    {
        head.playing = rolling;
        plugin.setPlayHead(&head);
        plugin.setRateAndBufferSizeDetails(48000.0, 512);
        plugin.prepareToPlay(48000.0, 512);
        thread = std::thread([this] { run(); });
    }

    ~HostAudioThread()
    {
        // The loop must be stopped and joined first, so processBlock never runs after
        // releaseResources or without a play head.
        running = false;
        thread.join();
        plugin.releaseResources();
        plugin.setPlayHead(nullptr);
    }

    HostPlayHead head;
    std::atomic<int> noteOns{0};

private:
    void run()
    {
        juce::AudioBuffer<float> audio(2, 512);
        juce::MidiBuffer midi;
        auto next = std::chrono::steady_clock::now();
        while (running)
        {
            audio.clear();
            midi.clear();
            plugin.processBlock(audio, midi);
            for (const auto metadata : midi)
                if (metadata.getMessage().isNoteOn())
                    ++noteOns;
            if (head.playing.load())
            {
                head.samples = head.samples.load() + 512;
                // One block in quarter notes at 120 BPM: 512 × 120 / (60 × 48000) = 0.0128.
                head.ppq = head.ppq.load() + 512 * 120.0 / (60.0 * 48000.0);
            }
            // 512 samples at 48 kHz last about 10,667 µs. Sleeping until a running deadline, not
            // for a fixed time, keeps processBlock's own time from adding drift.
            next += std::chrono::microseconds(10667);
            std::this_thread::sleep_until(next);
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running{true};
    std::thread thread;
};

} // namespace rv::test

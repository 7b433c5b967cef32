/*
 * Simulates the playing of one sound by reckoning with the monotonic clock, and uses a one-shot
 * timer for the end of each round. While playing, the position is position_ plus the time passed
 * since startedAt_; otherwise it is position_ alone. Starting, pausing, stopping and seeking
 * change these values first and then call scheduleEnd, because the timer's delay is worked out
 * from them.
 */
#include "platform/media/AudioPlayer.h"

#include <algorithm>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/FileIo.h"
#include "platform/media/AudioDuration.h"

namespace parlivo {

CallLog& AudioPlayer::callLog() {
    static CallLog log("AudioPlayer");
    return log;
}

std::shared_ptr<AudioPlayer> AudioPlayer::createWithContentsOfFile(const std::string& path) {
    callLog().record("initWithContentsOfURL", {path});
    const auto bytes = fileio::readFile(path);
    if (!bytes) {
        return nullptr;
    }
    const auto duration = audioDuration(*bytes);
    if (!duration) {
        return nullptr;
    }
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(path, *duration));
}

AudioPlayer::~AudioPlayer() {
    if (endTimer_) {
        endTimer_->invalidate();
    }
}

void AudioPlayer::setNumberOfLoops(int loops) {
    callLog().record("setNumberOfLoops", {std::to_string(loops)});
    numberOfLoops_ = loops;
}

void AudioPlayer::setVolume(float volume) {
    callLog().record("setVolume", {std::to_string(volume)});
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioPlayer::prepareToPlay() {
    callLog().record("prepareToPlay", {path_});
    return true;
}

bool AudioPlayer::play() {
    callLog().record("play", {path_});
    if (!playing_) {
        playing_ = true;
        startedAt_ = Clock::currentMonotonicTime();
        scheduleEnd();
    }
    return true;
}

void AudioPlayer::pause() {
    callLog().record("pause", {path_});
    // Taken before playing_ is cleared: afterwards currentTime would return the old position_ and
    // lose the time played.
    position_ = currentTime();
    playing_ = false;
    scheduleEnd();
}

void AudioPlayer::stop() {
    callLog().record("stop", {path_});
    position_ = currentTime();
    playing_ = false;
    loopsPlayed_ = 0;
    scheduleEnd();
}

double AudioPlayer::currentTime() const {
    if (!playing_) {
        return position_;
    }
    // Capped because the timer can fire late: from position 1 at reading 10 in a 3 second sound,
    // reading 12.5 gives 3, not 3.5.
    return std::min(duration_, position_ + Clock::currentMonotonicTime() - startedAt_);
}

void AudioPlayer::setCurrentTime(double time) {
    callLog().record("setCurrentTime", {std::to_string(time)});
    position_ = std::clamp(time, 0.0, duration_);
    startedAt_ = Clock::currentMonotonicTime();
    scheduleEnd();
}

// One timer for the end of the sound while it plays; none while it does not.
void AudioPlayer::scheduleEnd() {
    if (endTimer_) {
        endTimer_->invalidate();
        endTimer_.reset();
    }
    if (!playing_) {
        return;
    }
    // The weak reference keeps a pending timer from prolonging the player's life.
    endTimer_ = Timer::scheduled(duration_ - currentTime(), false, [weak = weak_from_this()](Timer&) {
        if (const auto self = weak.lock()) {
            self->finish();
        }
    });
}

void AudioPlayer::finish() {
    endTimer_.reset();
    // Without this test a duration of 0 with endless repeats would never leave the loop, as
    // roundEnd would not advance.
    if (duration_ > 0) {
        // The repeats that ended by now, however late the timer fired; the sound goes on in the
        // round under way.
        const double now = Clock::currentMonotonicTime();
        double roundEnd = startedAt_ - position_ + duration_;
        // With duration 3, roundEnd 12 and endless repeats, a timer firing at 19 passes the rounds
        // ending at 15 and 18, then resumes with startedAt_ 18, one second into the round.
        while (numberOfLoops_ < 0 || loopsPlayed_ < numberOfLoops_) {
            ++loopsPlayed_;
            if (roundEnd + duration_ > now) {
                startedAt_ = roundEnd;
                position_ = 0;
                scheduleEnd();
                return;
            }
            roundEnd += duration_;
        }
    }
    // Reset before the delegate is told, so that it can call play again from the start.
    loopsPlayed_ = 0;
    playing_ = false;
    position_ = 0;
    callLog().record("didFinishPlaying", {path_});
    if (const auto delegate = delegate_.lock()) {
        delegate->audioPlayerDidFinishPlaying_successfully(*this, true);
    }
}

}  // namespace parlivo

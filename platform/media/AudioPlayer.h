#pragma once

#include <memory>
#include <string>

#include "platform/core/CallLog.h"
#include "platform/core/Timer.h"

namespace parlivo {

class AudioPlayer;

// Told when a player has played to its end, on the main loop.
class AudioPlayerDelegate {
  public:
    virtual ~AudioPlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying_successfully(AudioPlayer& player, bool flag) = 0;
};

// The platform's player of one audio file. Nothing is heard here: the position moves with the
// clock while playing, from 0 to the duration read from the file (MPEG or AAC frame headers, or
// a WAV header), the sound repeated numberOfLoops times more (a negative number: until
// stopped), and the end is reported to the delegate on the main loop, the position back at 0.
// Main thread only.
class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
  public:
    // None when the file is missing, unreadable or holds no audio of these formats.
    static std::shared_ptr<AudioPlayer> createWithContentsOfFile(const std::string& path);
    ~AudioPlayer();

    // Seconds; 0 for a file whose frames add up to none.
    double duration() const { return duration_; }
    void setDelegate(std::weak_ptr<AudioPlayerDelegate> delegate) { delegate_ = std::move(delegate); }
    int numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(int loops);
    bool prepareToPlay();
    bool play();
    void pause();
    // Stops playing and keeps the position, as the platform's player does.
    void stop();
    bool isPlaying() const { return playing_; }
    // 0 (silent) to 1, 1 until set.
    float volume() const { return volume_; }
    void setVolume(float volume);
    double currentTime() const;
    void setCurrentTime(double time);

    // Every player's calls, in order.
    static CallLog& callLog();

  private:
    AudioPlayer(std::string path, double duration) : path_(std::move(path)), duration_(duration) {}
    void scheduleEnd();
    void finish();

    const std::string path_;
    const double duration_;
    std::weak_ptr<AudioPlayerDelegate> delegate_;
    int numberOfLoops_ = 0;
    int loopsPlayed_ = 0;  // repeats played since the sound began
    float volume_ = 1;
    bool playing_ = false;
    double position_ = 0;   // while stopped or paused
    double startedAt_ = 0;  // monotonic reading when play began, at `position_`
    std::shared_ptr<Timer> endTimer_;
};

}  // namespace parlivo

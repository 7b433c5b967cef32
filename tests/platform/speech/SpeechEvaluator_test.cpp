// The offline speech evaluator on the manual clock: what it records, what it reports and when,
// and the result it scores.
#include "platform/speech/SpeechEvaluator.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/FileIo.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/core/Text.h"
#include "platform/media/AudioDuration.h"
#include "platform/media/LittleEndian.h"
#include "platform/media/Microphone.h"
#include "platform/media/WavReader.h"
#include "platform/speech/SpeechEngine.h"
#include "platform/speech/SpeechFrames.h"
#include "platform/ui/Driver.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/speech/WavReadings.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Gt;
using ::testing::Lt;
using ::testing::SizeIs;
using ::testing::StartsWith;

// Every report as a line: "volume 21", "begin", "end", "cancel", "error none", "error 0",
// "result"; the results' bytes beside.
class Reports : public SpeechEvaluatorDelegate {
  public:
    // A report must carry a full buffer: 0.1 s at 16 kHz is 1600 samples, and at two bytes a
    // sample that makes 3200. A volume report for a partial buffer, such as the 50 ms left over
    // when the user stops early, would fail here.
    void onVolumeChanged_buffer(int volume, const Data& buffer) override {
        EXPECT_EQ(buffer.size(), 3200u) << "100 ms of 16-bit samples at 16 kHz";
        add("volume " + std::to_string(volume));
    }
    void onBeginOfSpeech() override { add("begin"); }
    void onEndOfSpeech() override { add("end"); }
    void onCancel() override { add("cancel"); }
    // A null error is the normal end of an evaluation and is written as "error none", so even a
    // good reading passes through here before its result. Only real errors add a description, so
    // the indices of `descriptions` do not match those of `lines`.
    void onError(const SpeechError* error) override {
        add(error ? "error " + std::to_string(error->code) : "error none");
        if (error) {
            descriptions.push_back(error->description);
        }
    }
    // The bytes are stored before the line is added, because add() may call `whenReported`, and a
    // callback that acts on "result" must already find them in `results`.
    void onResults_isLast(const Data& results, bool isLast) override {
        EXPECT_TRUE(isLast);
        this->results.push_back(results);
        add("result");
    }

    // The reports other than volumes, and how many volume reports came.
    std::vector<std::string> events() const {
        std::vector<std::string> events;
        for (const auto& line : lines) {
            // rfind with position 0 can match only at the very start, so this is a test for the
            // prefix.
            if (line.rfind("volume ", 0) != 0) {
                events.push_back(line);
            }
        }
        return events;
    }
    // Reads the numbers back out of the lines: "volume " is 7 characters long, so substr(7) of
    // "volume 21" leaves "21".
    std::vector<int> volumes() const {
        std::vector<int> volumes;
        for (const auto& line : lines) {
            if (line.rfind("volume ", 0) == 0) {
                volumes.push_back(std::stoi(line.substr(7)));
            }
        }
        return volumes;
    }

    // The tests clear this between evaluations but leave `results` to grow, so the newest result
    // is read with back().
    std::vector<std::string> lines;
    std::vector<std::string> descriptions;
    std::vector<Data> results;
    // Called after each report, for a delegate that acts from inside one.
    std::function<void(const std::string&)> whenReported;

  private:
    // The line is stored before the callback runs, so a callback that starts, stops or cancels an
    // evaluation leaves the order of the lines intact. An empty std::function would throw when
    // called, hence the check.
    void add(const std::string& line) {
        lines.push_back(line);
        if (whenReported) {
            whenReported(line);
        }
    }
};

// One word of a result XML.
struct Word {
    std::string content;
    float score;
    // The tests expect 0 for a word that was read and 16 for one that was left out.
    int dpMessage;
};

struct Result {
    std::string content;
    bool rejected = false;
    float total = 0;
    std::vector<Word> words;
};

// The result XML read with libxml2: the totals of "read_chapter" and the words of its sentence.
Result readResult(const std::string& xml) {
    // Takes decoded text, not the raw bytes of a report; lastResult() does the decoding first.
    const auto document = XmlDocument::fromText(xml);
    EXPECT_TRUE(document) << xml;
    // EXPECT_TRUE notes the failure but carries on, and the ASSERT macros cannot be used in a
    // function that returns a value. The early return keeps the code below from reading an empty
    // document.
    if (!document) {
        return {};
    }
    const auto root = document->rootElement();
    EXPECT_EQ(root.name(), "xml_result");
    const auto chapter =
        root.firstChild("read_sentence")->firstChild("rec_paper")->firstChild("read_chapter");
    Result result;
    // A missing attribute becomes "?", which differs from what the tests expect, so it shows up as
    // a failed comparison rather than as an empty text.
    result.content = chapter->attribute("content").value_or("?");
    result.rejected = chapter->attribute("is_rejected") == "true";
    result.total = text::floatValue(chapter->attribute("total_score").value_or(""));
    // Words are taken from the first "sentence" of the chapter, in document order, with the "sil"
    // entries at both ends included. Callers that index into `words` therefore find the first
    // spoken word at 1, not 0.
    for (const auto& word : chapter->firstChild("sentence")->children("word")) {
        result.words.push_back({word.attribute("content").value_or("?"),
                                text::floatValue(word.attribute("total_score").value_or("")),
                                text::intValue(word.attribute("dp_message").value_or(""))});
    }
    return result;
}

std::vector<std::string> contents(const Result& result) {
    std::vector<std::string> contents;
    for (const auto& word : result.words) {
        contents.push_back(word.content);
    }
    return contents;
}

// Drives the shared evaluator with a file in place of the microphone's sound and a clock that
// moves only when a test moves it. The usual order is hear(), start(), then run() or
// runToTheEnd(), and after that a look at the reports, the result or the recording. The evaluator,
// the microphone and the engine are shared instances, so a parameter or input set in a test stays
// in force for its later evaluations.
class SpeechEvaluatorTest : public testing::SandboxTest {
  protected:
    // The base class goes first because the caches path is read from the current sandbox. The
    // mscRecord folder has to be made here: the evaluator answers a missing folder with
    // kUnwritableAudio instead of creating it. The audio path is taken relative to the engine's
    // log folder, so "/mscRecord/row" ends up at recordingPath().
    void SetUp() override {
        SandboxTest::SetUp();
        caches_ = Sandbox::current().cachesPath();
        fs::create_directories(caches_ + "/mscRecord");
        SpeechEngine::shared().setLogFolder(caches_);
        evaluator().setParameter(SpeechEvaluator::kAudioPath, "/mscRecord/row");
        evaluator().setDelegate(reports_);
    }

    static SpeechEvaluator& evaluator() { return SpeechEvaluator::sharedInstance(); }
    Reports& reports() { return *reports_; }
    std::string recordingPath() const { return caches_ + "/mscRecord/row"; }

    // Writes the reading to one fixed path, replacing the one before, and makes it the
    // microphone's input. Tests call it before start(). An evaluation without any input hears
    // silence, as the last one in the script test shows with its reports of volume 0.
    void hear(const Data& wav) {
        const std::string path = home() + "/reading.wav";
        fileio::writeFileAtomically(path, std::string(wav.begin(), wav.end()), 0644);
        Microphone::shared().setInputFile(path);
    }
    // The reference as the application sends it: GB18030 bytes.
    static void start(const std::string& reference, const std::string& encoding = "gb18030") {
        // value() throws if the reference cannot be written in the encoding, so a mistake in a
        // test's own data does not pass for an evaluator's error.
        const auto bytes = text::encodedText(reference, encoding).value();
        evaluator().startListening(Data(bytes.begin(), bytes.end()));
    }
    // Moves the clock in steps of 50 ms, the main loop running after each, until the last report
    // of an evaluation (a result, an error without a result, a cancel) or `seconds` have passed.
    void runToTheEnd(double seconds = 30) {
        // The condition looks at isListening(), not at the reports. Where listening is already
        // over, as after a start that fails at once, this has nothing to wait for and the tests
        // use run() to let the reports arrive.
        driver_.advanceClockUntil([this] { return !evaluator().isListening(); }, seconds);
    }
    void run(double seconds) { driver_.advanceClock(seconds); }

    // The encoding must be the one the result was written in, which is GB18030 unless the
    // result_encoding parameter names another. Without a result the check fails and an empty
    // Result comes back, since back() on an empty vector is undefined.
    Result lastResult(const std::string& encoding = "gb18030") const {
        EXPECT_FALSE(reports_->results.empty());
        if (reports_->results.empty()) {
            return {};
        }
        const auto& bytes = reports_->results.back();
        return readResult(text::decodedText(std::string(bytes.begin(), bytes.end()), encoding).value());
    }

    // The recording's samples after its 4096-byte header.
    std::vector<std::int16_t> recordedSamples() const {
        // A missing file reads as an empty string and gives no samples, so a size check fails
        // cleanly instead of throwing.
        const auto file = fileio::readFile(recordingPath()).value_or("");
        std::vector<std::int16_t> samples;
        // The bound `at + 2` keeps the last read inside the file and leaves out a single odd byte
        // at the end. A file of 4096 + 3200 bytes gives 1600 samples.
        for (std::size_t at = 4096; at + 2 <= file.size(); at += 2) {
            samples.push_back(static_cast<std::int16_t>(little_endian::read16(file, at)));
        }
        return samples;
    }

    ui::Driver driver_;
    std::string caches_;
    std::shared_ptr<Reports> reports_ = std::make_shared<Reports>();
};

TEST_F(SpeechEvaluatorTest, ParametersAreKeptUntilSetAgainAndEveryCallIsLogged) {
    // Remembers how long the log already is, because SetUp() has set the audio path through the
    // same evaluator. The comparison at the end then starts after that entry.
    const auto logged = evaluator().callLog().calls().size();
    EXPECT_EQ(evaluator().parameterForKey(SpeechEvaluator::kVadBos), "");

    evaluator().setParameter(SpeechEvaluator::kVadBos, "5000");
    evaluator().setParameter(SpeechEvaluator::kTextEncoding, "utf-8");
    evaluator().setParameter(SpeechEvaluator::kVadBos, "3000");
    EXPECT_EQ(evaluator().parameterForKey("vad_bos"), "3000");
    EXPECT_EQ(evaluator().parameterForKey("text_encoding"), "utf-8");
    EXPECT_EQ(evaluator().parameterForKey("result_encoding"), "");

    // Setting an empty value makes the parameter read like one that was never set, and leaves the
    // others as they were.
    evaluator().setParameter(SpeechEvaluator::kTextEncoding, "");
    EXPECT_EQ(evaluator().parameterForKey("text_encoding"), "");
    EXPECT_EQ(evaluator().parameterForKey("vad_bos"), "3000");

    // The expected list holds the four settings in call order, including the one overwritten later
    // and the one with an empty value. The parameterForKey calls in between leave no entry.
    const auto calls = evaluator().callLog().calls();
    EXPECT_THAT(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(logged), calls.end()),
                ElementsAre("SpeechEvaluator.setParameter(vad_bos, 5000)",
                            "SpeechEvaluator.setParameter(text_encoding, utf-8)",
                            "SpeechEvaluator.setParameter(vad_bos, 3000)",
                            "SpeechEvaluator.setParameter(text_encoding, )"));
}

TEST_F(SpeechEvaluatorTest, SpeechIsReportedAsItIsHeardThenEndsAfterItsPauseAndIsScoredWordByWord) {
    hear(testing::wordsReading({"Good", "morning", "Tom"}));
    start("Good morning, (Tom)!");
    EXPECT_TRUE(reports().lines.empty()) << "nothing is reported inside the call";

    // At 0.25 s two buffers of 100 ms are full and the third is half full, so two volumes have
    // been reported.
    run(0.25);
    EXPECT_EQ(reports().lines, (std::vector<std::string>{"volume 0", "volume 0"})) << "a report each 100 ms";
    runToTheEnd();
    // Silence for 0.3 s, speech until 1.26 s, then 2.2 s of quiet: 35 buffers of 100 ms.
    const auto volumes = reports().volumes();
    // The 35 buffers split into 3 + 10 + 22. Indices 0 to 2 cover the first 0.3 s, 3 to 12 cover
    // 0.3 s to 1.3 s, with the speech ending at 1.26 s inside the last of them, and 13 to 34 are
    // the 2.2 s of quiet. The ASSERT also guards the iterator arithmetic below, which needs at
    // least 13 entries.
    ASSERT_THAT(volumes, SizeIs(35));
    EXPECT_THAT(std::vector<int>(volumes.begin(), volumes.begin() + 3), Each(0));
    EXPECT_THAT(std::vector<int>(volumes.begin() + 3, volumes.begin() + 13), Each(Gt(kSpeechLevel)));
    EXPECT_THAT(std::vector<int>(volumes.begin() + 13, volumes.end()), Each(0));
    EXPECT_EQ(reports().lines[3], "begin") << "before the first loud buffer's volume";
    EXPECT_THAT(reports().events(), ElementsAre("begin", "end", "error none", "result"));

    const auto result = lastResult();
    EXPECT_EQ(result.content, "Good morning, (Tom)!");
    EXPECT_FALSE(result.rejected);
    EXPECT_THAT(contents(result), ElementsAre("sil", "Good", "morning", "Tom", "sil"));
    // Skips the "sil" entries at both ends. Writing `i + 1 < size()` avoids size() - 1, which
    // would wrap round to a huge number if there were no words.
    for (std::size_t i = 1; i + 1 < result.words.size(); ++i) {
        SCOPED_TRACE(result.words[i].content);
        EXPECT_GT(result.words[i].score, 4);
        EXPECT_LE(result.words[i].score, 5);
        EXPECT_EQ(result.words[i].dpMessage, 0);
    }
    // The total is the mean of the three spoken words; the two "sil" entries do not count towards
    // it. The small tolerance allows for float rounding.
    EXPECT_NEAR(result.total, (result.words[1].score + result.words[2].score + result.words[3].score) / 3,
                1e-5);
    EXPECT_FALSE(evaluator().isListening());
    EXPECT_FALSE(Microphone::shared().isRecording());
}

TEST_F(SpeechEvaluatorTest, AWordLeftUnreadScoresNothingAndTheSameReadingScoresAlikeEveryTime) {
    // "morning" left out: silence where its burst would be.
    using testing::kBurstPerLetter;
    // Built by hand with the timing of a full reading: a burst for the 4 letters of "Good", a gap,
    // silence as long as the 7 letters of "morning", a gap, then a burst for the 3 letters of
    // "Tom". Only the sound of the middle word is missing, not its time.
    auto samples = testing::silenceSamples(testing::kLeadingSilence);
    for (const auto& piece : {testing::toneSamples(4 * kBurstPerLetter), testing::silenceSamples(0.06),
                              testing::silenceSamples(7 * kBurstPerLetter), testing::silenceSamples(0.06),
                              testing::toneSamples(3 * kBurstPerLetter)}) {
        samples.insert(samples.end(), piece.begin(), piece.end());
    }
    hear(testing::wavFile(samples));
    start("Good morning Tom");
    runToTheEnd();
    const auto skipped = lastResult();
    ASSERT_THAT(skipped.words, SizeIs(5));
    EXPECT_GT(skipped.words[1].score, 3.5);
    EXPECT_EQ(skipped.words[2].score, 0);
    EXPECT_EQ(skipped.words[2].dpMessage, 16) << "left out";
    EXPECT_GT(skipped.words[3].score, 3.5);
    // With the total as the mean of three words, even two perfect scores give (5 + 0 + 5) / 3,
    // about 3.33. The limit of 3.5 therefore holds however well the other two words are read.
    EXPECT_LT(skipped.total, 3.5);

    const std::vector<std::string> words{"Good", "morning", "Tom"};
    std::vector<Data> results;
    // The first two shapes are equal, to show that a repeated reading gives identical bytes. The
    // third is the same reading at 44.1 kHz in stereo, which has to be brought to 16 kHz mono, so
    // its score may differ slightly and is compared with a tolerance.
    for (const testing::ReadingShape& shape :
         {testing::ReadingShape{}, testing::ReadingShape{}, testing::ReadingShape{44100, 2}}) {
        hear(testing::wordsReading(words, shape));
        start("Good morning Tom");
        runToTheEnd();
        results.push_back(reports().results.back());
    }
    EXPECT_EQ(results[0], results[1]) << "the same reading, the same bytes";
    const auto resampled = lastResult();
    ASSERT_THAT(resampled.words, SizeIs(5));
    // The stored bytes go to readResult() without decoding because this reference is plain ASCII,
    // which has the same bytes in GB18030 and UTF-8.
    EXPECT_NEAR(resampled.total, readResult(std::string(results[0].begin(), results[0].end())).total, 0.2)
        << "the reading recorded at 44.1 kHz in stereo";
}

TEST_F(SpeechEvaluatorTest, WithoutSpeechTheFrontEndPointEndsTheRecordingAndTheResultIsRejected) {
    const struct {
        const char* name;
        Data reading;
        const char* bos;
        // The number of 100 ms buffers until the front end-point: 50 for an unset vad_bos, which
        // means 5 s, and 10 for "1000", which means 1 s. The silent file is only 1 s long, and the
        // recording goes on as silence after its end.
        std::size_t volumes;
        bool heardSomething;
    } cases[] = {
        {"silence", testing::silentReading(1), "", 50, false},
        {"too quiet", testing::tooQuietReading({"Good", "morning", "Tom"}), "", 50, true},
        {"a shorter front end-point", testing::silentReading(1), "1000", 10, false},
    };
    for (const auto& [name, reading, bos, volumeCount, heardSomething] : cases) {
        SCOPED_TRACE(name);
        reports().lines.clear();
        // Set for each case, the empty value included, so that no case depends on the one before
        // it.
        evaluator().setParameter(SpeechEvaluator::kVadBos, bos);
        hear(reading);
        start("Good morning Tom");
        runToTheEnd();
        const auto volumes = reports().volumes();
        EXPECT_THAT(volumes, SizeIs(volumeCount));
        EXPECT_THAT(volumes, Each(Lt(kSpeechLevel)));
        // Separates the two ways of hearing no speech. The quiet reading gives volumes above 0
        // that stay below kSpeechLevel, while real silence gives nothing but zeros; both end the
        // same way.
        EXPECT_EQ(std::any_of(volumes.begin(), volumes.end(), [](int volume) { return volume > 0; }),
                  heardSomething);
        // Code 0 and no begin of speech: the screen counts the reading as one without volume.
        EXPECT_THAT(reports().events(), ElementsAre("end", "error 0", "result"));
        const auto result = lastResult();
        EXPECT_TRUE(result.rejected);
        EXPECT_EQ(result.total, 0);
        // A rejected result still lists the words of the reference, so a reader of the XML finds
        // the same structure as after a good reading.
        EXPECT_THAT(contents(result), ElementsAre("sil", "Good", "morning", "Tom", "sil"));
    }
}

TEST_F(SpeechEvaluatorTest, StoppingRecordsWhatWasHeardAndEvaluatesIt) {
    // The user stops between two buffers: the 50 ms heard since the last one are kept.
    hear(testing::longReading(20));
    start("Good morning Tom");
    // 0.55 s is five full buffers and half of a sixth. The five give volume reports; the half is
    // recorded but not reported.
    run(0.55);
    evaluator().stopListening();
    EXPECT_THAT(reports().events(), ElementsAre("begin")) << "nothing is reported inside the call";
    runToTheEnd(1);
    EXPECT_THAT(reports().volumes(), SizeIs(5));
    EXPECT_THAT(reports().events(), ElementsAre("begin", "end", "error none", "result"));
    // Five buffers of 1600 samples are 8000, and the last 50 ms add 800.
    EXPECT_THAT(recordedSamples(), SizeIs(8800));
    evaluator().stopListening();
    run(0.5);
    EXPECT_THAT(reports().events(), SizeIs(4)) << "a second stop does nothing";

    // The screen stops a reader who goes on and on at the 84th volume report, from inside it.
    reports().lines.clear();
    std::size_t volumes = 0;
    reports().whenReported = [&volumes](const std::string& line) {
        // The count goes up only for volume lines, since && skips the right side for others.
        // Testing for equality makes the stop happen once, at the 84th, and not again for a later
        // report.
        if (line.rfind("volume", 0) == 0 && ++volumes == 84) {
            evaluator().stopListening();
        }
    };
    start("Good morning Tom");
    runToTheEnd();
    EXPECT_THAT(reports().volumes(), SizeIs(84));
    EXPECT_THAT(reports().events(), ElementsAre("begin", "end", "error none", "result"));
    // The stop falls exactly on a buffer's end, so nothing is added after it: 84 * 1600 is 134400
    // samples, or 8.4 s.
    EXPECT_THAT(recordedSamples(), SizeIs(84 * 1600));
    EXPECT_FALSE(lastResult().rejected);
}

TEST_F(SpeechEvaluatorTest, TheRecordingIsAWavFileWhoseSamplesBeginAtByte4096) {
    const auto reading = testing::wordsReading({"Good", "morning", "Tom"});
    hear(reading);
    start("Good morning Tom");
    runToTheEnd();

    const auto file = fileio::readFile(recordingPath()).value();
    // The header's 4096 bytes and 35 buffers of 3200 make 116096. This must be an ASSERT, because
    // the reads below use fixed offsets into the file.
    ASSERT_EQ(file.size(), 4096u + 35 * 3200);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    // A RIFF size leaves out the first 8 bytes, the tag and the size field itself: 116096 - 8 is
    // 116088.
    EXPECT_EQ(little_endian::read32(file, 4), file.size() - 8);
    EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(little_endian::read16(file, 22), 1) << "mono";
    EXPECT_EQ(little_endian::read32(file, 24), 16000u);
    EXPECT_EQ(little_endian::read16(file, 34), 16) << "bits";
    // The data chunk's tag and size take the last 8 bytes of the header, at 4088 and 4092, which
    // puts the first sample at 4096. The size counts the sample bytes alone: 35 * 3200 is 112000,
    // and at 32000 bytes a second that plays for 3.5 s.
    EXPECT_EQ(file.substr(4088, 4), "data");
    EXPECT_EQ(little_endian::read32(file, 4092), 35u * 3200);
    EXPECT_DOUBLE_EQ(audioDuration(file).value(), 3.5) << "it plays as it is";

    // The microphone's samples, then the silence after the reading's end.
    auto heard = readingFromWav(std::string(reading.begin(), reading.end()));
    // Pads the shorter reading with zeros to 56000 samples. The comparison is exact, so a 16 kHz
    // mono reading has to reach the file unchanged.
    heard.resize(35 * 1600, 0);
    EXPECT_EQ(recordedSamples(), heard);

    // Only the one file, where the audio path names it.
    std::vector<std::string> files;
    // The iterator also returns folders, so "mscRecord" itself is in the expected list. Its order
    // is not specified, hence the unordered match. A log or temporary file left in the work folder
    // would fail here.
    for (const auto& entry : fs::recursive_directory_iterator(caches_)) {
        files.push_back(fs::relative(entry.path(), caches_).string());
    }
    EXPECT_THAT(files, ::testing::UnorderedElementsAre("mscRecord", "mscRecord/row"));
}

TEST_F(SpeechEvaluatorTest, NothingRecordedGivesOnlyAnErrorReportWithItsReason) {
    // The first three cases lack something the evaluation needs; a reference of punctuation alone
    // has no words and counts as empty. The others have a path that cannot be written. Both
    // climbing paths lead out of the caches folder to the same place, one directly and one through
    // the existing mscRecord folder.
    const struct {
        const char* name;
        const char* audioPath;
        const char* reference;
        const char* workFolder;  // relative to the caches folder; null: none
        int code;
    } cases[] = {
        {"no audio path", "", "Good morning", "", SpeechError::kNoAudioPath},
        {"no reference", "/mscRecord/row", "", "", SpeechError::kEmptyReference},
        {"only punctuation", "/mscRecord/row", " (!) ... ", "", SpeechError::kEmptyReference},
        {"a folder that does not exist", "/missing/row", "Good morning", "", SpeechError::kUnwritableAudio},
        {"a path out of the work folder", "/../escaped", "Good morning", "", SpeechError::kUnwritableAudio},
        {"a path climbing back out", "mscRecord/../../escaped", "Good morning", "",
         SpeechError::kUnwritableAudio},
        {"no work folder", "/mscRecord/row", "Good morning", nullptr, SpeechError::kUnwritableAudio},
    };
    for (const auto& [name, audioPath, reference, workFolder, code] : cases) {
        SCOPED_TRACE(name);
        reports().lines.clear();
        reports().descriptions.clear();
        evaluator().setParameter(SpeechEvaluator::kAudioPath, audioPath);
        // An empty string in the table means the caches folder itself, while null clears the
        // engine's folder.
        SpeechEngine::shared().setLogFolder(workFolder ? caches_ + workFolder : "");
        start(reference);
        EXPECT_TRUE(reports().lines.empty()) << "not inside the call";
        EXPECT_FALSE(evaluator().isListening());
        // run() and not runToTheEnd(), because listening is already over although the error has
        // yet to arrive. A whole second also shows that no volume, end or result follows it.
        run(1);
        EXPECT_EQ(reports().lines, std::vector<std::string>{"error " + std::to_string(code)});
        ASSERT_THAT(reports().descriptions, SizeIs(1));
        EXPECT_NE(reports().descriptions[0], "");
        // Holds for the cases with a usable path too: an empty reference has to be noticed before
        // the recording file is created.
        EXPECT_FALSE(fs::exists(recordingPath()));
        EXPECT_FALSE(fs::exists(home() + "/Library/escaped"));
    }
}

TEST_F(SpeechEvaluatorTest, TheReferenceAndTheResultAreReadAndWrittenInTheirEncodings) {
    // No input is set, so the evaluator hears silence and gives up after three buffers. That is
    // enough here, because a rejected result carries the reference and its words as well.
    evaluator().setParameter(SpeechEvaluator::kVadBos, "300");
    // The curved apostrophe and the two Chinese characters have different bytes in GB18030 and
    // UTF-8, so a mix-up of the encodings changes the text. The apostrophe stays inside its word,
    // while the comma and the exclamation mark belong to no word.
    const std::string reference = "Li Ming\u2019s book, \u4f60\u597d!";
    const struct {
        const char* name;
        const char* textEncoding;  // the parameter
        // What the test really encodes with, as against `textEncoding`, which is what the
        // evaluator is told. The two differ where the parameter is unset or unknown and GB18030
        // has to be assumed.
        const char* sentAs;
        const char* resultEncoding;  // the parameter
        const char* resultIn;
    } cases[] = {
        {"nothing set: GB18030 both ways", "", "gb18030", "", "gb18030"},
        {"a UTF-8 reference, a UTF-8 result", "utf-8", "utf-8", "utf-8", "utf-8"},
        {"GB18030 named", "gb18030", "gb18030", "gb18030", "gb18030"},
        {"an encoding nobody knows reads as GB18030", "klingon", "gb18030", "", "gb18030"},
    };
    for (const auto& [name, textEncoding, sentAs, resultEncoding, resultIn] : cases) {
        SCOPED_TRACE(name);
        evaluator().setParameter(SpeechEvaluator::kTextEncoding, textEncoding);
        evaluator().setParameter(SpeechEvaluator::kResultEncoding, resultEncoding);
        start(reference, sentAs);
        runToTheEnd();
        const auto result = lastResult(resultIn);
        EXPECT_EQ(result.content, reference);
        EXPECT_THAT(contents(result), ElementsAre("sil", "Li", "Ming\u2019s", "book", "\u4f60\u597d", "sil"));
        const auto& bytes = reports().results.back();
        // Looks for the UTF-8 bytes of the word in the raw result. They must be there for a UTF-8
        // result and absent otherwise, which a round trip through the decoder alone would not
        // prove.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("Ming\u2019s") != std::string::npos,
                  std::string(resultIn) == "utf-8");
    }
}

TEST_F(SpeechEvaluatorTest, CancelSendsOnlyTheCancelReport) {
    hear(testing::longReading(20));
    start("Good morning Tom");
    run(0.3);
    evaluator().cancel();
    EXPECT_THAT(reports().events(), ElementsAre("begin")) << "not inside the call";
    // Runs far past the cancel, to show that neither volumes nor a result come after it.
    run(5);
    EXPECT_THAT(reports().volumes(), SizeIs(3));
    EXPECT_THAT(reports().events(), ElementsAre("begin", "cancel"));
    EXPECT_FALSE(Microphone::shared().isRecording());

    // After the recording has ended, before its reports arrive: they never do.
    reports().lines.clear();
    evaluator().setParameter(SpeechEvaluator::kVadBos, "500");
    hear(testing::silentReading(1));
    start("Good morning Tom");
    // Steps the clock by hand, one buffer and one pass of the main loop at a time, to stop in the
    // short state between the recording's end and its reports. Five steps of 0.1 s reach the 500
    // ms front end-point. The ASSERT below confirms that state; otherwise the cancel would only
    // repeat the case above.
    for (int step = 0; step < 5; ++step) {
        clock().advance(0.1);
        MainLoop::main().runPending();
    }
    ASSERT_FALSE(evaluator().isListening());
    evaluator().cancel();
    run(1);
    EXPECT_THAT(reports().events(), ElementsAre("cancel"));

    // Nothing to cancel; and a cancel overtaken by a new start stays with the old evaluation.
    reports().lines.clear();
    // With no evaluation running, this sends no report at all. The second cancel has a running
    // evaluation, but the new start comes before its report is delivered, so that report is
    // dropped as well.
    evaluator().cancel();
    start("Good morning Tom");
    run(0.1);
    evaluator().cancel();
    start("Good morning Tom");
    runToTheEnd();
    EXPECT_THAT(reports().events(), ElementsAre("end", "error 0", "result"));
    // One buffer from the cancelled evaluation and five from the new one, whose front end-point is
    // still 500 ms.
    EXPECT_THAT(reports().volumes(), SizeIs(1 + 5));

    // From inside the reports: at the end of speech the rest is cancelled; once the last report
    // has come, nothing is left to cancel.
    const std::vector<std::string> endedByCancel{"end", "cancel"};
    const std::vector<std::string> endedAsUsual{"end", "error 0", "result"};
    for (const std::string cancelAt : {"end", "result"}) {
        reports().lines.clear();
        // `cancelAt` is captured by value because `whenReported` outlives the loop variable.
        reports().whenReported = [cancelAt](const std::string& line) {
            if (line == cancelAt) {
                evaluator().cancel();
            }
        };
        start("Good morning Tom");
        runToTheEnd();
        run(1);
        EXPECT_EQ(reports().events(), cancelAt == "end" ? endedByCancel : endedAsUsual);
    }
}

TEST_F(SpeechEvaluatorTest, ANewStartReplacesTheRunningEvaluationAndMayComeFromInsideAReport) {
    hear(testing::longReading(20));
    start("Good morning Tom");
    run(0.3);
    // Parameters may change while an evaluation runs: they apply from the next start. The first
    // recording stays at its old path, with the three buffers heard in 0.3 s, and the new one goes
    // to "next".
    evaluator().setParameter(SpeechEvaluator::kAudioPath, "/mscRecord/next");
    evaluator().setParameter(SpeechEvaluator::kVadBos, "500");
    hear(testing::silentReading(1));
    start("Good morning Tom");
    runToTheEnd();
    // The "begin" comes from the replaced evaluation, which sends neither an end nor a cancel. The
    // rest belongs to the silent second one.
    EXPECT_THAT(reports().events(), ElementsAre("begin", "end", "error 0", "result"));
    EXPECT_THAT(reports().volumes(), SizeIs(3 + 5));
    EXPECT_EQ(fileio::readFile(recordingPath())->size(), 4096u + 3 * 3200) << "the first recording, closed";

    // The next row starts from inside the result of this one.
    reports().lines.clear();
    int started = 0;
    reports().whenReported = [&started](const std::string& line) {
        // The first and second results each start another evaluation, and the third does not,
        // since `started` is then 3. That makes three evaluations in a row with three events each.
        if (line == "result" && ++started < 3) {
            start("Good morning Tom");
        }
    };
    start("Good morning Tom");
    runToTheEnd();
    // Leaves time for the evaluations started from inside the reports, which take 0.5 s each.
    run(2);
    EXPECT_THAT(reports().events(), ElementsAre("end", "error 0", "result", "end", "error 0", "result", "end",
                                                "error 0", "result"));
}

TEST_F(SpeechEvaluatorTest, AScriptAnswersInPlaceOfTheMicrophoneAndTheScorer) {
    const std::string xml =
        "<xml_result><FinalResult><total_score value=\"4.5\"/></FinalResult></xml_result>";
    // A script gives the volumes, an optional error and an optional result. Scripts queue up, and
    // each start takes the next one in order.
    evaluator().scriptNextEvaluation({{3, 20, 25}, std::nullopt, xml});
    evaluator().scriptNextEvaluation({{}, SpeechError{7, "网络错误"}, std::nullopt});
    evaluator().scriptNextEvaluation({std::vector<int>(100, 18), std::nullopt, xml});

    start("Good morning Tom");
    runToTheEnd();
    // "begin" still follows the level of the volumes: 3 is too quiet, and 20 is the first that
    // counts as speech. The result is passed on byte for byte, so it need not have the scorer's
    // layout.
    EXPECT_EQ(reports().lines, (std::vector<std::string>{"volume 3", "begin", "volume 20", "volume 25", "end",
                                                         "error none", "result"}));
    EXPECT_EQ(reports().results.back(), Data(xml.begin(), xml.end()));
    EXPECT_THAT(recordedSamples(), SizeIs(3 * 1600)) << "the microphone is still recorded";

    reports().lines.clear();
    start("Good morning Tom");
    runToTheEnd();
    // A script without volumes ends with no volume report, and one without a result ends at its
    // error.
    EXPECT_EQ(reports().lines, (std::vector<std::string>{"end", "error 7"}));
    EXPECT_EQ(reports().descriptions.back(), "网络错误");

    // A long script is cut short by a stop; the next start listens for real.
    reports().lines.clear();
    start("Good morning Tom");
    // Two of the 100 scripted volumes are due by 0.2 s. The stop drops the other 98, and the
    // script's result is still delivered.
    run(0.2);
    evaluator().stopListening();
    runToTheEnd();
    EXPECT_THAT(reports().lines,
                ElementsAre("begin", "volume 18", "volume 18", "end", "error none", "result"));

    reports().lines.clear();
    // The queue is empty by now, so the microphone decides again: two silent buffers reach the 200
    // ms front end-point.
    evaluator().setParameter(SpeechEvaluator::kVadBos, "200");
    start("Good morning Tom");
    runToTheEnd();
    EXPECT_THAT(reports().lines, ElementsAre("volume 0", "volume 0", "end", "error 0", "result"));
}

}  // namespace
}  // namespace parlivo

// The board's small parts: rate limits, names and secrets, and the worker
// harness against real processes that crash, hang, spin or talk nonsense.
#include "BoardName.h"
#include "RateLimiter.h"
#include "ReplayWorker.h"
#include "Secrets.h"

#include <gtest/gtest.h>

namespace {

using Clock = board::RateLimiter::Clock;

// Times are passed in, so nothing sleeps. The three calls at start empty the bucket; by 1000 ms
// one place is back and taken at once, and at 1500 ms only half of the next has returned, so the
// call is refused.
TEST(RateLimiterTest, ABurstThenOnlyTheRateAndEachKeyOnItsOwn)
{
    board::RateLimiter limiter(60, 3);  // one a second, three at once
    const Clock::time_point start{};
    int retry = 0;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("a", start, retry));
    EXPECT_FALSE(limiter.allow("a", start, retry));
    EXPECT_EQ(retry, 1);
    EXPECT_TRUE(limiter.allow("b", start, retry));  // another address is not held back
    EXPECT_TRUE(limiter.allow("a", start + std::chrono::milliseconds(1000), retry));
    EXPECT_FALSE(limiter.allow("a", start + std::chrono::milliseconds(1500), retry));
}

TEST(RateLimiterTest, ItsTableStaysBoundedWhateverTheKeys)
{
    // The third argument is the bound on keys. All 10000 calls carry the same instant, so no
    // bucket has had time to refill: the bound has to hold even when no key has gone idle.
    board::RateLimiter limiter(60, 2, 100);
    int retry = 0;
    for (int key = 0; key < 10000; ++key) limiter.allow(std::to_string(key), Clock::time_point{}, retry);
    EXPECT_LE(limiter.keys(), 100u);
}

TEST(SecretsTest, NamesThatCanBeShown)
{
    // An empty answer from boardNameProblem means the name can be shown. The two names of 16 and
    // 17 characters sit on either side of the length limit.
    const struct {
        const char* name;
        bool shown;
    } cases[] = {
        {"Ann", true},
        {"ねこ泥棒", true},
        {"<script>", true},  // markup is escaped where shown, not refused
        {"<b>bold</b>", true},
        {"x'); DROP--", true},
        {"sixteen chars ok", true},
        {"seventeen chars!!", false},
        {"", false},
        {"   ", false},
        {"tab\there", false},
        {"new\nline", false},
        {"\xc3(", false},         // broken UTF-8
        {"\xc0\xaf", false},      // an over-long form
        {"\xed\xa0\x80", false},  // a surrogate
    };
    for (const auto& test : cases)
        EXPECT_EQ(tobrix::boardNameProblem(test.name).empty(), test.shown) << '"' << test.name << '"';
}

TEST(SecretsTest, OnlyTheSecretsHashIsKept)
{
    const std::string secret = "0123456789abcdef0123456789abcdef";
    EXPECT_TRUE(board::isPlayerSecret(secret));
    EXPECT_FALSE(board::isPlayerSecret("short"));
    EXPECT_FALSE(board::isPlayerSecret("0123456789abcdef' OR 1=1 --"));
    const std::string hash = board::hashPlayerSecret(secret);
    EXPECT_EQ(hash.size(), 64u);
    // The same secret has to give the same hash each time, or a returning player could not be
    // matched with their earlier games.
    EXPECT_EQ(hash, board::hashPlayerSecret(secret));
    EXPECT_NE(hash, board::hashPlayerSecret(secret + "0"));
    EXPECT_EQ(hash.find(secret), std::string::npos);
    EXPECT_NE(board::randomHex(16), board::randomHex(16));
}

// A shell script stands in for the verifier, so a test can make it fail in a chosen way. Each call
// builds its own worker, and nothing carries over between scripts.
board::Verdict runIn(const std::string& script, board::WorkerLimits limits = {})
{
    board::ReplayWorker worker({"/bin/sh", "-c", script}, limits, 2);
    return worker.verify("the recording");
}

TEST(ReplayWorkerTest, AWorkerThatFailsGivesAReasonNeverAVerdict)
{
    // The CPU limit is below the wall limit, so the busy loop runs into it first, after about 1 s.
    // The sleeping script uses hardly any CPU time, and only the 2 s wall limit can end it.
    board::WorkerLimits tight;
    tight.cpuSeconds = 1;
    tight.wallSeconds = 2;
    tight.memoryBytes = std::size_t{64} << 20;
    const struct {
        const char* script;
        const char* reason;
    } cases[] = {
        {"kill -SEGV $$", "crashed the verifier"},
        {"while :; do :; done", "took too long"},  // CPU time
        {"exec sleep 30", "took too long"},        // waits on nothing
        {"echo not a verdict", "gave no verdict"},
        {"echo '{\"ok\":true}'; exit 3", "gave no verdict"},
        {"exec /nonexistent/verifier", "could not be started"},
    };
    for (const auto& test : cases) {
        const board::Verdict verdict = runIn(test.script, tight);
        // The check is on ran, not ok: ran tells whether there is a verdict at all. The script
        // that prints ok and then exits with 3 must not count as one.
        EXPECT_FALSE(verdict.ran) << test.script;
        EXPECT_NE(verdict.error.find(test.reason), std::string::npos) << test.script << ": " << verdict.error;
    }
}

TEST(ReplayWorkerTest, TheWorkerReadsTheRecordingAndItsLineIsTheVerdict)
{
    // The recording arrives on standard input: the worker here answers with its length.
    const board::Verdict verdict =
        runIn("n=$(wc -c | tr -d ' '); printf '{\"ok\":true,\"mode\":\"short\",\"score\":%s,\"gameOver\":true,"
              "\"frames\":10,\"seed\":77,\"error\":\"\"}\\n' \"$n\"");
    ASSERT_TRUE(verdict.ran) << verdict.error;
    EXPECT_TRUE(verdict.ok);
    EXPECT_EQ(verdict.score, 13);  // "the recording"
    EXPECT_EQ(verdict.mode, "short");
    EXPECT_EQ(verdict.seed, 77u);
    board::Verdict back;
    // Writing the verdict out and parsing it again shows that verdictJson and parseVerdict agree
    // on the fields.
    ASSERT_TRUE(board::parseVerdict(board::verdictJson(verdict), back));
    EXPECT_EQ(back.score, verdict.score);
    EXPECT_EQ(back.gameOver, true);
}

}  // namespace

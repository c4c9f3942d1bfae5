// Every hostile input in a process of its own, under the address-space cap and a time limit: each ends in
// a refusal or a result, as its case says, within seconds and under 1 GiB.

#include "HostileInputs.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace sorvid::robustness {
namespace {

// The case's own limit is far above what the bounded readers need on a loaded machine; the sanitizer build
// is several times slower.
int caseMilliseconds(const HostileCase& hostile)
{
#ifdef NDEBUG
    return hostile.largestSeconds * 1000;
#else
    return hostile.largestSeconds * 6000;
#endif
}

TEST(Robustness, HostileInputsEndInSecondsUnderTheMemoryCap)
{
    for (const HostileCase& hostile : hostileCases()) {
        SCOPED_TRACE(hostile.name + ": " + hostile.attack);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(SORVID_ROBUSTNESS_PROGRAM),
                    {QStringLiteral("--hostile"), QString::fromStdString(hostile.name)});
        ASSERT_TRUE(child.waitForStarted(10'000));
        if (!child.waitForFinished(caseMilliseconds(hostile))) {
            child.kill();
            child.waitForFinished(10'000);
            ADD_FAILURE() << "still running after " << caseMilliseconds(hostile) << " ms";
            continue;
        }
        const QString line = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << line.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << line.toStdString();
        const QRegularExpressionMatch peak = QRegularExpression(QStringLiteral("peak ([0-9.]+) MiB$")).match(line);
        ASSERT_TRUE(peak.hasMatch()) << line.toStdString();
        // A sanitizer's shadow memory and quarantine count in its peak: only the plain build's is the reader's.
        if (canCapAddressSpace()) {
            EXPECT_LT(peak.captured(1).toDouble(), hostile.largestPeakMiB) << line.toStdString();
        }
    }
}

} // namespace
} // namespace sorvid::robustness

#include "engine/foundation/YSTRHeader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

TEST(YSTRHeader, CountsMoreThanFourMarkerColumns)
{
    struct Case {
        const char* line;
        bool expected;
    };
    const Case cases[] = {
        {"DYS393,DYS390,DYS19,DYS391,DYS385", true},
        {"DYS393,DYS390,DYS19,DYS391", false},
        // Every marker family, with quotes, blanks, lower case and all three separators.
        {"Kit Number,Name,\"dys 393\";DYF406S1\tFTY10,cdy,YCAII,Y-GATA-H4,Y-GGAAT-1B07,YGATA-A10", true},
        {"\"DYS393\",\"DYS390\",\"\",\"\",\"DYS19\",\"DYS391\"", false},
        {"DYS393,,,,DYS390,,DYS19,DYS391,DYS385", true},
        // A column must begin with the marker name.
        {"Kit,XDYS393,XDYS390,XDYS19,XDYS391,XDYS385", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YSTRParser::looksLikeSTRHeader(QString::fromUtf8(c.line)), c.expected) << c.line;
}

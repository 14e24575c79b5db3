/*
 * Checks that a list of connection rules can be written to an archive, read back and searched. The
 * expected bytes are built field by field and compared with what Serialize stores. The payload is
 * then loaded into a second list, without the 8 bytes of record number and length in front of it,
 * and stored again. The search tests compare queries with rules that differ in translation and
 * operation.
 */
#include "model/conns.h"

#include "buildfixture.h"

#include "platform/core/exceptions.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

using namespace recordbytes;

namespace {

CConn Rule(const SymmetryCode& a, const SymmetryCode& b, float value, BYTE f0, BYTE f1, BYTE f2, BYTE f3)
{
    CConn rule;
    rule.first = a;
    rule.second = b;
    rule.value = value;
    rule.flags[0] = f0;
    rule.flags[1] = f1;
    rule.flags[2] = f2;
    rule.flags[3] = f3;
    return rule;
}

// Takes 8 bytes: 4 for the site index, 3 for the translations and 1 for the packed operation and
// centring.
void PutCode(Bytes& out, const SymmetryCode& code)
{
    Put32(out, code.parmIndex);
    for (signed char t : code.translation)
        Put8(out, t);
    Put8(out, code.opCentring);
}

TEST(ConnsTest, NewRule)
{
    CConn rule;
    EXPECT_EQ(rule.first.parmIndex, -1);
    EXPECT_EQ(rule.second.parmIndex, -1);
    EXPECT_TRUE(rule.first.IsIdentity());
    EXPECT_TRUE(rule.second.IsIdentity());
    EXPECT_EQ(rule.value, -999.0f);
    EXPECT_FALSE(rule.IsRotatable());
    for (BYTE f : rule.flags)
        EXPECT_EQ(f, 0);
}

TEST(ConnsTest, NoRulesWriteNoRecord)
{
    CConns rules;
    EXPECT_TRUE(Store([&](CArchive& ar) { rules.Serialize(ar); }).empty());
}

TEST(ConnsTest, ThreeRulesRecordAndRoundTrip)
{
    CConns rules;
    rules.conns.Add(Rule(MakeCode(0, 0, 0, 0, 0, 0), MakeCode(1, 1, -1, 0, 3, 0), -999.0f, 0, ConnRotatable, 0, 0));
    rules.conns.Add(Rule(MakeCode(2, -5, 4, 2, 47, 3), MakeCode(0, 0, 0, 0, 0, 0), 1.5f, 0x01, 0, 0x80, 0xFF));
    rules.conns.Add(Rule(MakeCode(3, 0, 0, 0, 0, 1), MakeCode(4, 0, 0, 1, 1, 2), -1.0f, 0, 0x11, 0, 0x20));

    Bytes expected;
    Put32(expected, 292);
    // The payload is 4 + 4 bytes for the two leading numbers plus 3 rules of 24 bytes, each 8 + 8
    // for the codes, 4 for the value and 4 for the flags.
    Put32(expected, 80);
    Put32(expected, 1);
    Put32(expected, 3);
    for (INT_PTR i = 0; i < rules.conns.GetSize(); ++i) {
        const CConn& r = rules.conns[i];
        PutCode(expected, r.first);
        PutCode(expected, r.second);
        PutFloat(expected, r.value);
        for (BYTE f : r.flags)
            Put8(expected, f);
    }
    ASSERT_EQ(expected.size(), 8u + 80u);
    const Bytes stored = Store([&](CArchive& ar) { rules.Serialize(ar); });
    EXPECT_EQ(stored, expected);

    CConns read;
    // A rule already in the list must be gone after loading, so the size is 3 and not 4.
    read.conns.Add(CConn());
    Load(Bytes(stored.begin() + 8, stored.end()), [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_EQ(read.conns.GetSize(), 3);
    EXPECT_TRUE(read.conns[0].IsRotatable());
    EXPECT_FALSE(read.conns[1].IsRotatable());
    EXPECT_TRUE(read.conns[2].IsRotatable());
    EXPECT_EQ(read.conns[1].first, MakeCode(2, -5, 4, 2, 47, 3));
    EXPECT_EQ(read.conns[1].value, 1.5f);
    EXPECT_EQ(read.conns[1].flags[0], 0x01);
    EXPECT_EQ(read.conns[1].flags[2], 0x80);
    EXPECT_EQ(read.conns[1].flags[3], 0xFF);
    EXPECT_EQ(read.conns[2].flags[3], 0x20);
    EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }), stored);

    // A count beyond the data ends in the archive's end-of-data error.
    Bytes damaged(stored.begin() + 8, stored.begin() + 16 + 24);
    // The count sits at bytes 4 to 7 of the payload. These two bytes turn 3 into 0x7F0000FF, huge
    // but still positive, while the data holds one rule.
    damaged[4] = 0xFF;
    damaged[7] = 0x7F;
    EXPECT_THROW(Load(damaged, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException);
}

TEST(ConnsTest, RuleIsFoundBySiteIndicesInEitherOrder)
{
    CConns rules;
    rules.conns.Add(Rule(MakeCode(0, 0, 0, 0, 0, 0), MakeCode(1, 0, 0, 0, 0, 0), -999.0f, 0, 0, 0, 0));
    rules.conns.Add(Rule(MakeCode(2, 0, 0, 0, 0, 0), MakeCode(5, 1, 0, 0, 4, 0), -999.0f, 0, 0, 0, 0));

    EXPECT_EQ(rules.FindRule(MakeCode(2, 0, 0, 0, 0, 0), MakeCode(5, 0, 0, 0, 0, 0)), 1);
    EXPECT_EQ(rules.FindRule(MakeCode(5, -1, 2, 0, 7, 1), MakeCode(2, 3, 0, 0, 0, 0)), 1);
    EXPECT_EQ(rules.FindRule(MakeCode(1, 0, 0, 0, 0, 0), MakeCode(0, 0, 0, 0, 0, 0)), 0);
    // Sites 1 and 2 each occur in a rule, but not in the same one.
    EXPECT_EQ(rules.FindRule(MakeCode(1, 0, 0, 0, 0, 0), MakeCode(2, 0, 0, 0, 0, 0)), -1);

    rules.RemoveAll();
    EXPECT_EQ(rules.conns.GetSize(), 0);
    EXPECT_EQ(rules.FindRule(MakeCode(0, 0, 0, 0, 0, 0), MakeCode(1, 0, 0, 0, 0, 0)), -1);
}

}  // namespace

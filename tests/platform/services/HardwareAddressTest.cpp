/*
 * Checks the conversion between address bytes and text, and the choice of one address from a list
 * of interfaces. The choice is tested on descriptions made up here, so its results do not depend
 * on the machine; the last test alone asks the real one. Parsing and choosing are table-driven,
 * with each row naming its test.
 */
#include "platform/services/HardwareAddress.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(HardwareAddressTest, FormatWritesLowerCaseHexPairs)
{
    EXPECT_EQ(HardwareAddress::format(QByteArray::fromHex("00A0C90B1F2E")), "00:a0:c9:0b:1f:2e");
    // Five bytes or none give a null text, not a shortened address.
    EXPECT_TRUE(HardwareAddress::format(QByteArray::fromHex("00A0C90B1F")).isNull());
    EXPECT_TRUE(HardwareAddress::format({}).isNull());
}

struct ParseCase
{
    const char* name;
    const char* text;
    const char* expectedHex; // empty: refused
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const ParseCase& row, std::ostream* out)
{
    *out << row.name;
}

class HardwareAddressParseTest : public testing::TestWithParam<ParseCase>
{};

TEST_P(HardwareAddressParseTest, ReadsSixBytesOnly)
{
    const ParseCase& row = GetParam();
    // toHex() writes lower-case digits without separators, so the three accepted spellings share
    // one expected text. A refused text gives empty bytes, whose hex form equals the empty
    // `expectedHex`.
    EXPECT_EQ(HardwareAddress::parse(row.text).toHex(), QByteArray(row.expectedHex));
}

INSTANTIATE_TEST_SUITE_P(Cases, HardwareAddressParseTest,
                         testing::Values(ParseCase{"QtUpperCase", "A4:5E:60:C2:0D:FF", "a45e60c20dff"},
                                         ParseCase{"LowerCase", "a4:5e:60:c2:0d:ff", "a45e60c20dff"},
                                         ParseCase{"Dashes", "A4-5E-60-C2-0D-FF", "a45e60c20dff"},
                                         ParseCase{"Empty", "", ""}, ParseCase{"FiveBytes", "A4:5E:60:C2:0D", ""},
                                         // FireWire and InfiniBand addresses are longer than six bytes.
                                         ParseCase{"EightBytes", "00:11:22:33:44:55:66:77", ""},
                                         ParseCase{"NotHex", "A4:5E:60:C2:0D:FG", ""},
                                         ParseCase{"NoSeparators", "A45E60C20DFF", ""}),
                         [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// In these descriptions the first flag says whether the interface is up, the second whether it is
// a loopback.
const NetworkInterfaceDescription loopback{"lo", QNetworkInterface::Loopback, true, true, "00:00:00:00:00:00"};
// An Ethernet interface with a usable address: being down is the one reason to skip it.
const NetworkInterfaceDescription wiredDown{"enp3s0", QNetworkInterface::Ethernet, false, false, "3C:97:0E:11:22:33"};
const NetworkInterfaceDescription wired{"enp0s31f6", QNetworkInterface::Ethernet, true, false, "3C:97:0E:AA:BB:CC"};
const NetworkInterfaceDescription wireless{"wlp2s0", QNetworkInterface::Wifi, true, false, "F8:E4:E3:01:02:03"};
const NetworkInterfaceDescription tunnel{"tun0", QNetworkInterface::Virtual, true, false, ""};
// Up, Ethernet and no loopback, so only the all-zero address rules it out.
const NetworkInterfaceDescription zeroAddress{"veth0", QNetworkInterface::Ethernet, true, false, "00:00:00:00:00:00"};
// Its type and address would both pass, so the refusal must come from the loopback flag.
const NetworkInterfaceDescription flaggedLoopback{"lo2", QNetworkInterface::Ethernet, true, true, "02:00:00:00:00:01"};

// One list of interfaces, in the order choose() sees them, with the address it must return.
struct ChoiceCase
{
    const char* name;
    QList<NetworkInterfaceDescription> interfaces;
    const char* expected; // nullptr: a null text
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const ChoiceCase& row, std::ostream* out)
{
    *out << row.name;
}

class HardwareAddressChoiceTest : public testing::TestWithParam<ChoiceCase>
{};

TEST_P(HardwareAddressChoiceTest, TakesTheFirstEthernetLikeInterfaceThatIsUp)
{
    const ChoiceCase& row = GetParam();
    const QString chosen = HardwareAddress::choose(row.interfaces);
    // A null QString equals an empty one in a comparison, so the null result needs a check of its
    // own.
    if (row.expected)
        EXPECT_EQ(chosen, row.expected);
    else
        EXPECT_TRUE(chosen.isNull()) << chosen.toStdString();
}

// The order inside a list matters: with `wireless` before `wired` the wireless address wins, so
// there is no preference for cable. The expected texts are in lower case although the descriptions
// use upper case, so choose() must also bring the address into the form format() writes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HardwareAddressChoiceTest,
    testing::Values(ChoiceCase{"NoInterfaces", {}, nullptr}, ChoiceCase{"OnlyLoopback", {loopback}, nullptr},
                    ChoiceCase{"SkipsLoopbackAndDownInterfaces", {loopback, wiredDown, wired}, "3c:97:0e:aa:bb:cc"},
                    ChoiceCase{"FirstInListOrderWins", {wireless, wired}, "f8:e4:e3:01:02:03"},
                    ChoiceCase{"SkipsVirtualAndZeroAddresses", {tunnel, zeroAddress, wired}, "3c:97:0e:aa:bb:cc"},
                    ChoiceCase{"LoopbackFlagOutweighsType", {flaggedLoopback}, nullptr},
                    ChoiceCase{"NothingSuitable", {loopback, wiredDown, tunnel, zeroAddress}, nullptr}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// Whatever this machine has, the answer is either null or one address in the documented form.
TEST(HardwareAddressTest, PrimaryAddressOfThisMachineHasTheWireForm)
{
    const QString address = HardwareAddress::primaryAddress();
    if (!address.isNull()) {
        // format() writes only lower-case pairs with colons, so the round trip gives the same text
        // only if the address already had that form. Dashes or upper case would come back changed.
        EXPECT_EQ(HardwareAddress::format(HardwareAddress::parse(address)), address);
    }
}

} // namespace

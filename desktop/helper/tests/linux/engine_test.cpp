/*
 * Tests for the Linux engine that drive it through a fake host, which records each command and
 * answers from prepared outcomes; they check the exact command order, the files written in the
 * runtime directory and the error each call returns. The fixture makes a per-process temporary
 * directory and builds the engine over an open descriptor of it. newBroker swaps in a fresh engine
 * and host over the same directory, carrying over only the interface state, so a test can play a
 * broker that died while its interface stayed. Later tests call the rule-set text, table
 * detection, WireGuard settings, runtime directory, lock and install-location functions directly.
 */
#include "engine_linux.h"
#include "firewall_linux.h"
#include "names_linux.h"
#include "runtime_linux.h"
#include "sample_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>

namespace vell {
namespace {

namespace fs = std::filesystem;

// Keys a call by the tool's file name and its space-joined arguments, so "/usr/sbin/ip" with
// {"link", "del"} becomes "ip link del"; recorded commands and the keys of answers both use this
// form, so tool paths never matter to a test.
std::string joinedCommand(const std::string& tool, const std::vector<std::string>& args) {
    std::string out = fs::path(tool).filename();
    for (const auto& a : args)
        out += " " + a;
    return out;
}

// Records every command; answers from a table of prepared outcomes. nftables commands of the
// engine's own session are recorded as "nft COMMAND", a rule set as "nft load".
class fakeHost final : public linuxHost {
public:
    // Every call in order; inputs holds each call's stdin or rule-set text at the same position.
    std::vector<std::string> commands;
    std::vector<std::string> inputs;
    // Prepared outcomes keyed by recorded command; an entry overrides the default handling in
    // record.
    std::map<std::string, result<std::string>> answers;
    // Whether an interface of the tunnel's name exists; linkIndex reports index only while this is
    // set.
    bool link = false;
    unsigned index = 7;
    // Whether the vellvpn table is loaded: set by "nft load", cleared by its delete command.
    bool table = false;
    // When false, the wireguard link add fails and the engine must fall back to startUserspace.
    bool kernelWireGuard = false;
    // Another program makes an interface of the tunnel's name just before the helper would.
    bool foreignLinkAtAdd = false;
    bool ipv6Kernel = true;
    bool ipv6Link = true;
    dnsManager manager = dnsManager::resolvconf;
    int userspaceStarts = 0;
    int userspaceEnds = 0;
    // Returned by linkCarries; carriesAsked keeps each (index, ipv6) pair the engine asked about.
    result<bool> carries{true, {}};
    std::vector<std::pair<unsigned, bool>> carriesAsked;
    result<std::int64_t> handshakeAnswer{1765800000, {}};

    result<std::string> run(const std::string& tool, const std::vector<std::string>& args,
                            std::string_view input) override {
        return record(joinedCommand(tool, args), input);
    }
    result<std::string> nft(const std::string& text) override {
        // A multi-line text is a rule set and is recorded as "nft load" with the text as input; a
        // single line is recorded as a command.
        if (text.find('\n') != std::string::npos) return record("nft load", text);
        return record("nft " + text, {});
    }
    // Index 0 stands for no interface of that name.
    unsigned linkIndex(const char*) override { return link ? index : 0; }
    result<bool> linkCarries(unsigned i, bool ipv6) override {
        carriesAsked.emplace_back(i, ipv6);
        return carries;
    }
    result<std::int64_t> latestHandshake(const char*) override { return handshakeAnswer; }
    dnsManager dns() override { return manager; }
    bool kernelIPv6() override { return ipv6Kernel; }
    bool linkIPv6(const char*) override { return ipv6Link; }
    // Fails when an interface already exists, so a foreign one appearing at link add makes start
    // return this message; otherwise it creates the link at the current index.
    error startUserspace(const char*) override {
        ++userspaceStarts;
        if (link) return "userspace wireguard exited";
        link = true;
        return {};
    }
    void endUserspace(const char*) override { ++userspaceEnds; }

private:
    // State changes are applied before answers are consulted, so a prepared failure of "nft delete
    // table" still clears table; a test that wants the table seen must also prepare the listing.
    result<std::string> record(const std::string& c, std::string_view input) {
        commands.push_back(c);
        inputs.emplace_back(input);
        if (c == "ip link add dev VellVPN type wireguard") {
            // The foreign interface appears at index 99 and the add fails, so the helper never
            // made the interface that is now there.
            if (foreignLinkAtAdd) {
                link = true;
                index = 99;
                return result<std::string>::failure("tool failed");
            }
            // Without kernel WireGuard the add fails and link stays false, leaving room for
            // startUserspace.
            if (!kernelWireGuard) return result<std::string>::failure("tool failed");
            link = true;
        }
        if (c == "ip link del dev VellVPN") link = false;
        if (c == "nft load") table = true;
        if (c == "nft delete table inet vellvpn") table = false;
        // Every rule deletion fails unless prepared, as if no such rule were there; stop is
        // expected to succeed regardless.
        if (c.find("rule del") != std::string::npos && !answers.count(c))
            return result<std::string>::failure("tool failed");
        if (auto it = answers.find(c); it != answers.end()) return it->second;
        // The listing names another inet table too, so detection must match its own line, not just
        // any table.
        if (c == "nft list tables inet" && table)
            return result<std::string>{"table inet other\ntable inet vellvpn\n", {}};
        // Any other command succeeds with empty output.
        return {};
    }
};

// The whole file as text; empty when it cannot be opened.
std::string fileText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LinuxEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A per-process name keeps parallel test runs apart; removing it first clears what a
        // crashed run left.
        _dir = fs::temp_directory_path() / ("vellvpn-engine-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directory(_dir);
        newBroker();
    }
    void TearDown() override { fs::remove_all(_dir); }

    // The engine of a new broker over the same runtime directory; the system keeps its link.
    void newBroker() {
        // Only link and index carry over: table, answers and counters start fresh, as the block
        // goes with the broker's session.
        auto host = std::make_unique<fakeHost>();
        if (_host) {
            host->link = _host->link;
            host->index = _host->index;
        }
        // The engine owns the host, so _host is taken before the move; reassigning _engine then
        // frees the old host, after its state has been copied.
        _host = host.get();
        // The engine gets the runtime directory as an open read-only directory descriptor and an
        // empty descriptor as its third argument.
        _engine = std::make_unique<linuxEngine>(
            std::move(host), uniqueFd(::open(_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
            uniqueFd());
    }

    fs::path conf() const { return _dir / linuxNames::configFile; }
    fs::path linkFile() const { return _dir / linuxNames::linkFile; }
    // Exact match against a recorded command; ranAny below matches any substring.
    bool ran(const std::string& c) const {
        return std::find(_host->commands.begin(), _host->commands.end(), c) !=
               _host->commands.end();
    }
    bool ranAny(const std::string& part) const {
        return std::any_of(_host->commands.begin(), _host->commands.end(),
                           [&](const std::string& c) { return c.find(part) != std::string::npos; });
    }

    fs::path _dir;
    fakeHost* _host = nullptr;
    std::unique_ptr<linuxEngine> _engine;
};

TEST_F(LinuxEngineTest, StartWritesPrivateFileAndBuildsFullTunnelOnUserspaceWireGuard) {
    // kernelWireGuard is false here, so the link add fails and startUserspace makes the interface
    // at index 7.
    ASSERT_EQ(_engine->start(test::validConfig()), "");

    // Both the configuration and the link file must be readable and writable by the owner only.
    for (const fs::path& file : {conf(), linkFile()}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    EXPECT_EQ(fileText(conf()), test::validConfig().text());
    // The interface the helper made, by the index that only it can have.
    EXPECT_EQ(fileText(linkFile()), "7\n");

    EXPECT_EQ(_host->userspaceStarts, 1);
    // The table check and block load come before any interface exists; the failed link add is
    // still recorded, while startUserspace is not a command and does not appear.
    const std::vector<std::string> expected = {
        "nft list tables inet",
        "nft load",
        "ip link add dev VellVPN type wireguard",
        "wg setconf VellVPN /dev/stdin",
        "ip -4 address add 10.70.9.2/32 dev VellVPN",
        "ip -6 address add fd70::9:2/128 dev VellVPN nodad",
        "ip link set dev VellVPN mtu 1280 up",
        "ip -4 route add default dev VellVPN table 51820",
        "ip -4 rule add pref 5211 not fwmark 51820 table 51820",
        "ip -4 rule add pref 5210 table main suppress_prefixlength 0",
        "ip -6 route add default dev VellVPN table 51820",
        "ip -6 rule add pref 5211 not fwmark 51820 table 51820",
        "ip -6 rule add pref 5210 table main suppress_prefixlength 0",
        "resolvconf -a VellVPN -m 0 -x",
    };
    EXPECT_EQ(_host->commands, expected);
    // Positions follow expected: 1 is the load's rule set, 3 is wg setconf's stdin, the last is
    // resolvconf's input.
    EXPECT_EQ(_host->inputs[1], firewallRuleset("10.70.9.1"));
    EXPECT_EQ(_host->inputs[3], wireguardSettings(test::validConfig()));
    EXPECT_EQ(_host->inputs.back(), "nameserver 10.70.9.1\n");
}

// With the kernel link add succeeding, no userspace daemon starts; systemd-resolved takes three
// resolvectl calls instead of resolvconf.
TEST_F(LinuxEngineTest, StartUsesKernelWireGuardAndSystemdResolvedWhenPresent) {
    _host->kernelWireGuard = true;
    _host->manager = dnsManager::resolved;
    ASSERT_EQ(_engine->start(test::validConfig()), "");
    EXPECT_EQ(_host->userspaceStarts, 0);
    EXPECT_TRUE(ran("resolvectl dns VellVPN 10.70.9.1"));
    EXPECT_TRUE(ran("resolvectl domain VellVPN ~."));
    EXPECT_TRUE(ran("resolvectl default-route VellVPN yes"));
}

TEST_F(LinuxEngineTest, StartRefusesWhatItCannotDoSafely) {
    // No way to set the resolver: filtering is mandatory, so nothing is brought up.
    _host->manager = dnsManager::none;
    // The refusal comes before any link or file is made.
    EXPECT_EQ(_engine->start(test::validConfig()), engineErrors::noDNS);
    EXPECT_FALSE(_host->link);
    EXPECT_FALSE(fs::exists(conf()));

    // A leftover file is never reused or overwritten.
    _host->manager = dnsManager::resolvconf;
    std::ofstream(conf()) << "left";
    _host->commands.clear();
    // The leftover file makes start fail before the block is loaded or any interface added.
    EXPECT_NE(_engine->start(test::validConfig()), "");
    EXPECT_FALSE(ranAny("nft load"));
    EXPECT_FALSE(ranAny("link add"));
    fs::remove(conf());

    // A table of that name that is already there is not taken over either.
    _host->table = true;
    // No configuration is written when the table is already there.
    EXPECT_EQ(_engine->start(test::validConfig()), engineErrors::firewallExists);
    EXPECT_FALSE(fs::exists(conf()));
    // A failed table listing is not taken as absence: its error is returned as is.
    _host->answers["nft list tables inet"] = result<std::string>::failure("tool failed");
    EXPECT_EQ(_engine->start(test::validConfig()), "tool failed");
    EXPECT_FALSE(fs::exists(conf()));
}

// The controller stops, starts and stops again on failure: an interface of the tunnel's name that
// appears before the start must come out of all three untouched.
TEST_F(LinuxEngineTest, AForeignInterfaceIsNeverTakenForOurs) {
    // The interface exists before start, so start refuses and stop reports it foreign without
    // deleting it or loading anything.
    _host->link = true;
    EXPECT_EQ(_engine->start(test::validConfig()), engineErrors::interfaceExists);
    EXPECT_FALSE(fs::exists(conf()));
    EXPECT_EQ(_engine->stop(), engineErrors::foreignService);
    EXPECT_TRUE(_host->link);
    EXPECT_FALSE(ranAny("link del"));
    EXPECT_FALSE(ranAny("nft load"));
}

// Here the interface appears after the file was written and the block loaded: the helper made
// no interface, so the one there is not its own, whatever the file says.
TEST_F(LinuxEngineTest, AForeignInterfaceAddedDuringTheStartIsNeverTakenForOurs) {
    // The link add makes a foreign interface at index 99, so startUserspace fails and its message
    // becomes start's error; the configuration stays, but no link file is written, since no index
    // of ours exists.
    _host->foreignLinkAtAdd = true;
    EXPECT_EQ(_engine->start(test::validConfig()), "userspace wireguard exited");
    EXPECT_TRUE(fs::exists(conf()));
    EXPECT_FALSE(fs::exists(linkFile()));
    EXPECT_EQ(_engine->stop(), engineErrors::foreignService);
    EXPECT_TRUE(_host->link);
    EXPECT_FALSE(ranAny("link del"));

    // Once its owner removed it, what the start left of ours goes.
    _host->link = false;
    EXPECT_EQ(_engine->stop(), "");
    EXPECT_FALSE(_host->table);
    EXPECT_FALSE(fs::exists(conf()));
}

// A broker that died leaves its interface (a daemon that outlived it) and its file; its block
// went with it. The next broker removes that interface only while it is the recorded one.
TEST_F(LinuxEngineTest, AnInterfaceLeftByADeadBrokerIsOursOnlyByItsRecordedIndex) {
    // The new broker's host keeps link at index 7 but has no table; stop deletes the interface
    // because the link file records 7.
    ASSERT_EQ(_engine->start(test::validConfig()), "");
    newBroker();
    EXPECT_EQ(_engine->stop(), "");
    EXPECT_TRUE(ran("ip link del dev VellVPN"));
    EXPECT_FALSE(fs::exists(conf()));
    EXPECT_FALSE(fs::exists(linkFile()));

    ASSERT_EQ(_engine->start(test::validConfig()), "");
    // The host now reports index 8 while the file still says 7, so the next broker must refuse.
    _host->index = 8; // replaced by someone else's meanwhile
    newBroker();
    EXPECT_EQ(_engine->stop(), engineErrors::foreignService);
    EXPECT_FALSE(ranAny("link del"));
    EXPECT_TRUE(_host->link);
}

TEST_F(LinuxEngineTest, HostWithoutIPv6GetsAnIPv4TunnelAndStillStops) {
    // ipv6Link false makes start skip every IPv6 address, route and rule, while the block is still
    // loaded.
    _host->ipv6Link = false;
    ASSERT_EQ(_engine->start(test::validConfig()), "");
    EXPECT_FALSE(ranAny("-6 "));
    EXPECT_TRUE(ran("nft load"));
    EXPECT_TRUE(ran("ip -4 rule add pref 5211 not fwmark 51820 table 51820"));

    // Without IPv6 in the kernel, the IPv6 rule listing fails; there is nothing to list.
    _host->ipv6Kernel = false;
    // Were any IPv6 listing run, its prepared failure would show in stop's result; none may run.
    _host->answers["ip -6 rule list pref 5210"] = result<std::string>::failure("tool failed");
    _host->answers["ip -6 rule list pref 5211"] = result<std::string>::failure("tool failed");
    _host->commands.clear();
    EXPECT_EQ(_engine->stop(), "");
    EXPECT_FALSE(ranAny("-6 "));
    EXPECT_FALSE(_host->link);
    EXPECT_FALSE(_host->table);
}

TEST_F(LinuxEngineTest, StartReturnsTheFirstFailingStep) {
    // Failing the first route stops start there; the rules after it in the order never run.
    _host->answers["ip -4 route add default dev VellVPN table 51820"] =
        result<std::string>::failure("tool failed");
    EXPECT_EQ(_engine->start(test::validConfig()), "tool failed");
    EXPECT_FALSE(ran("ip -4 rule add pref 5211 not fwmark 51820 table 51820"));
}

TEST_F(LinuxEngineTest, StopWithNothingThereSucceedsAndClearsStaleRules) {
    // With nothing there, stop still deletes both families' rules and the resolver entry, but
    // deletes no interface because none exists.
    EXPECT_EQ(_engine->stop(), "");
    EXPECT_TRUE(ran("ip -4 rule del pref 5210 table main suppress_prefixlength 0"));
    EXPECT_TRUE(ran("ip -6 rule del pref 5211 not fwmark 51820 table 51820"));
    EXPECT_TRUE(ran("resolvconf -d VellVPN -f"));
    EXPECT_FALSE(ran("ip link del dev VellVPN"));
}

TEST_F(LinuxEngineTest, StopRemovesLinkRulesResolverTableAndFile) {
    ASSERT_EQ(_engine->start(test::validConfig()), "");
    _host->commands.clear();
    EXPECT_EQ(_engine->stop(), "");
    EXPECT_TRUE(ran("resolvconf -d VellVPN -f"));
    // The block outlasts the link, so that nothing leaks while the tunnel comes down.
    const auto at = [&](const std::string& c) {
        return std::find(_host->commands.begin(), _host->commands.end(), c) -
               _host->commands.begin();
    };
    // The interface goes before the table, so traffic stays blocked while the tunnel comes down.
    EXPECT_LT(at("ip link del dev VellVPN"), at("nft delete table inet vellvpn"));
    EXPECT_EQ(_host->userspaceEnds, 1);
    EXPECT_FALSE(_host->link);
    EXPECT_FALSE(_host->table);
    EXPECT_FALSE(fs::exists(conf()));
    // A second stop finds nothing and still succeeds.
    EXPECT_EQ(_engine->stop(), "");
}

TEST_F(LinuxEngineTest, StopAfterTheLinkVanishedEndsTheDaemonAndLiftsTheBlock) {
    ASSERT_EQ(_engine->start(test::validConfig()), "");
    // The link disappears under the engine; handshake reports it gone, and stop must still end the
    // daemon and lift the block.
    _host->link = false;
    EXPECT_EQ(_engine->handshake().err, engineErrors::tunnelGone);
    EXPECT_EQ(_engine->stop(), "");
    EXPECT_EQ(_host->userspaceEnds, 1);
    EXPECT_FALSE(_host->table);
    EXPECT_FALSE(fs::exists(conf()));
}

TEST_F(LinuxEngineTest, StopLeavesAForeignInterfaceOrTableAlone) {
    // With an interface but no link file, stop only lists tables before refusing.
    _host->link = true;
    EXPECT_EQ(_engine->stop(), engineErrors::foreignService);
    EXPECT_EQ(_host->commands, std::vector<std::string>{"nft list tables inet"});
    EXPECT_TRUE(_host->link);

    // A leftover file does not make an interface ours either.
    std::ofstream(linkFile()) << "8\n";
    EXPECT_EQ(_engine->stop(), engineErrors::foreignService);
    EXPECT_TRUE(_host->link);
    fs::remove(linkFile());

    _host->link = false;
    // A table loaded by no session of this broker is foreign too and stays.
    _host->table = true;
    EXPECT_EQ(_engine->stop(), engineErrors::foreignService);
    EXPECT_TRUE(_host->table);
}

TEST_F(LinuxEngineTest, StopFailsWhileARuleOrTheTableIsStillThere) {
    // Deletions fail by default, and the listing still shows a rule, so stop reports it left.
    _host->answers["ip -4 rule list pref 5211"] =
        result<std::string>{"5211:\tnot from all fwmark 0xca6c lookup 51820\n", {}};
    EXPECT_EQ(_engine->stop(), engineErrors::ruleLeft);
    _host->answers.clear();

    ASSERT_EQ(_engine->start(test::validConfig()), "");
    // The delete fails and the listing still shows the table, so stop reports firewallLeft and
    // keeps the configuration.
    _host->answers["nft delete table inet vellvpn"] = result<std::string>::failure("tool failed");
    _host->answers["nft list tables inet"] = result<std::string>{"table inet vellvpn\n", {}};
    EXPECT_EQ(_engine->stop(), engineErrors::firewallLeft);
    EXPECT_TRUE(fs::exists(conf()));
}

TEST_F(LinuxEngineTest, HandshakeIsReadOnlyWhileTheStartedLinkCarriesTheTunnel) {
    ASSERT_EQ(_engine->start(test::validConfig()), "");
    // Passes through the host's handshake time after asking linkCarries about the recorded index 7
    // with IPv6.
    const auto hs = _engine->handshake();
    ASSERT_TRUE(hs.ok()) << hs.err;
    EXPECT_EQ(hs.value, 1765800000);
    EXPECT_EQ(_host->carriesAsked.back(), std::make_pair(7u, true));
    _host->handshakeAnswer = result<std::int64_t>::failure(engineErrors::badUapiAnswer);
    EXPECT_EQ(_engine->handshake().err, engineErrors::badUapiAnswer);
    _host->handshakeAnswer = {1765800000, {}};

    // Set down or stripped of its routes, the link carries nothing while handshakes still renew.
    _host->carries = {false, {}};
    EXPECT_EQ(_engine->handshake().err, engineErrors::tunnelGone);
    _host->carries = result<bool>::failure("netlink: No buffer space available");
    EXPECT_EQ(_engine->handshake().err, "netlink: No buffer space available");
    _host->carries = {true, {}};

    // Replaced by another interface of the name, or gone.
    _host->index = 8;
    EXPECT_EQ(_engine->handshake().err, engineErrors::tunnelGone);
    _host->index = 7;
    _host->link = false;
    EXPECT_EQ(_engine->handshake().err, engineErrors::tunnelGone);
}

TEST_F(LinuxEngineTest, AnIPv4OnlyTunnelIsNotAskedForIPv6Routes) {
    // ipv6Link false at start makes the carry check ask only about IPv4.
    _host->ipv6Link = false;
    ASSERT_EQ(_engine->start(test::validConfig()), "");
    ASSERT_TRUE(_engine->handshake().ok());
    EXPECT_EQ(_host->carriesAsked.back(), std::make_pair(7u, false));
}

// The rule set's chains, each as its lines in order, without indentation.
std::map<std::string, std::vector<std::string>> chainsOf(const std::string& ruleset) {
    // Lines outside any chain, other than the table header, go under "table"; a closing brace
    // returns there. For "\tchain output {", tabs are stripped and the text between "chain " and
    // the next space, "output", becomes the key.
    std::map<std::string, std::vector<std::string>> chains;
    std::istringstream in(ruleset);
    std::string line, chain = "table";
    while (std::getline(in, line)) {
        line.erase(0, line.find_first_not_of('\t'));
        if (line.starts_with("chain ")) {
            chain = line.substr(6, line.find(' ', 6) - 6);
        } else if (line == "}") {
            chain = "table";
        } else if (!line.starts_with("table ")) {
            chains[chain].push_back(line);
        }
    }
    return chains;
}

TEST(LinuxFirewall, DropsAllButTheTunnelAndAllowsDNSOnlyToTheGateway) {
    // The gateway address given is the only resolver DNS may reach over IPv4.
    const std::string ruleset = firewallRuleset("10.70.9.1");
    EXPECT_TRUE(ruleset.starts_with("table inet vellvpn {\n")) << ruleset;
    const auto chains = chainsOf(ruleset);
    // Owned by the session that loads it, so that it cannot outlive the broker.
    EXPECT_EQ(chains.at("table"), std::vector<std::string>{"flags owner"});
    const std::string otherResolvers =
        "meta l4proto { tcp, udp } th dport 53 ip daddr != 10.70.9.1 drop";
    const std::string ipv6Resolvers =
        "meta nfproto ipv6 meta l4proto { tcp, udp } th dport 53 drop";
    // DNS is refused before anything is accepted, the tunnel's interface included.
    const std::vector<std::string> output = {
        "type filter hook output priority 0; policy drop;",
        "oifname \"lo\" accept",
        "meta mark 51820 accept",
        otherResolvers,
        ipv6Resolvers,
        "oifname \"VellVPN\" accept",
        "udp sport 68 udp dport 67 accept",
        "udp sport 546 udp dport 547 accept",
        "icmpv6 type { nd-router-solicit, nd-neighbor-solicit, nd-neighbor-advert, "
        "mld-listener-report, mld2-listener-report } accept",
    };
    EXPECT_EQ(chains.at("output"), output);
    const std::vector<std::string> forward = {
        "type filter hook forward priority 0; policy drop;",
        otherResolvers,
        ipv6Resolvers,
        "oifname \"VellVPN\" accept",
    };
    EXPECT_EQ(chains.at("forward"), forward);
    // Exactly three keys: table, output and forward.
    EXPECT_EQ(chains.size(), 3u);
    // The gateway is taken from the argument, not fixed.
    EXPECT_NE(firewallRuleset("10.70.1.1").find("ip daddr != 10.70.1.1 drop"), std::string::npos);
}

TEST(LinuxFirewall, OnlyItsOwnTableCountsAsLoaded) {
    // Matches a whole line, with or without its newline, among other tables; longer names, other
    // families and prefixed lines do not count.
    EXPECT_TRUE(listsFirewallTable("table inet vellvpn"));
    EXPECT_TRUE(listsFirewallTable("table ip nat\ntable inet vellvpn\n"));
    for (const char* other :
         {"", "table inet vellvpn2\n", "table ip vellvpn\n", "xtable inet vellvpn\n"})
        EXPECT_FALSE(listsFirewallTable(other)) << other;
}

TEST(LinuxWireGuardSettings, KeepsOnlyWhatTheToolTakesPlusTheMark) {
    // The settings are rebuilt from the configuration, with only the fields expected here plus
    // FwMark, in this order.
    EXPECT_EQ(
        wireguardSettings(test::validConfig()),
        std::string("[Interface]\nPrivateKey = ") + test::devicePrivateKey +
            "\nFwMark = 51820\n[Peer]\nPublicKey = " + test::serverPublicKey +
            "\nEndpoint = 198.51.100.1:51820\nAllowedIPs = 0.0.0.0/0, ::/0\nPersistentKeepalive = "
            "25\n");
}

class LinuxRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        _base = fs::temp_directory_path() / ("vellvpn-runtime-" + std::to_string(::getpid()));
        fs::remove_all(_base);
        fs::create_directory(_base);
        // Replaces the mode with owner read, write and execute only.
        fs::permissions(_base, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(_base); }
    fs::path _base;
};

TEST_F(LinuxRuntimeTest, RuntimeDirectoryIsCreatedPrivateAndCheckedWhenItExists) {
    const fs::path dir = _base / "run";
    // Creates the missing directory with owner-only permissions; opening it again when it exists
    // also succeeds.
    auto fd = openRuntimeDirectory(dir.c_str(), ::geteuid());
    ASSERT_TRUE(fd.ok()) << fd.err;
    EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all);
    EXPECT_TRUE(openRuntimeDirectory(dir.c_str(), ::geteuid()).ok());

    // The owner must be the given uid and the group may have no access.
    EXPECT_EQ(openRuntimeDirectory(dir.c_str(), ::geteuid() + 1).err, engineErrors::unsafeAcl);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(openRuntimeDirectory(dir.c_str(), ::geteuid()).err, engineErrors::unsafeAcl);

    const fs::path link = _base / "link";
    fs::create_directory_symlink(dir, link);
    // A symbolic link to a good directory is refused as a path, not opened through.
    EXPECT_EQ(openRuntimeDirectory(link.c_str(), ::geteuid()).err, engineErrors::unsafePath);
}

TEST_F(LinuxRuntimeTest, OneLockHolderAtATime) {
    uniqueFd dir(::open(_base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // While the first holder keeps its value, a second take gets sessionBusy; releasing it lets a
    // new take succeed.
    auto first = takeLock(dir.get());
    ASSERT_TRUE(first.ok()) << first.err;
    EXPECT_EQ(takeLock(dir.get()).err, engineErrors::sessionBusy);
    first.value.reset();
    EXPECT_TRUE(takeLock(dir.get()).ok());
}

TEST_F(LinuxRuntimeTest, InstallLocationMustBeRootOwnedAllTheWayUp) {
    // Accepted only when absolute and present; the temporary directory fails because everyone may
    // write to it.
    EXPECT_EQ(checkInstallLocation("/usr/bin"), "");
    // The temporary directory is writable by everyone.
    EXPECT_EQ(checkInstallLocation(_base.string()), engineErrors::notInstalled);
    EXPECT_EQ(checkInstallLocation("usr/bin"), engineErrors::notInstalled);
    EXPECT_EQ(checkInstallLocation("/no/such/folder"), engineErrors::notInstalled);
}

} // namespace
} // namespace vell

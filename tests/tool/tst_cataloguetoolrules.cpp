#include "cataloguetool/bookmarkfile.h"
#include "cataloguetool/bookmarktext.h"
#include "cataloguetool/checkrules.h"
#include "cataloguetool/paperimport.h"
#include "cataloguetool/papers.h"

#include <QTest>

using bookmarkfile::Bookmark;
using half::Half;
Q_DECLARE_METATYPE(Bookmark)

namespace {

// A bookmark as one line: name|address|folder|half.
QString line(const Bookmark &mark)
{
    const QString halfWord = mark.half == Half::None ? u"-"_qs : half::word(mark.half);
    return mark.name + u'|' + mark.address + u'|' + mark.folder + u'|' + halfWord;
}

QStringList lines(const QList<Bookmark> &marks)
{
    QStringList out;
    for (const Bookmark &mark : marks)
        out.append(line(mark));
    return out;
}

const QString doctype = u"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"_qs;

// The permanent target as --fix-redirects would write it, or why not.
QString kept(const checkrules::Result &result)
{
    const QUrl target = result.permanentTarget();
    const QString unfit = checkrules::unfitTarget(result.address, target);
    return target.isEmpty() || unfit.isEmpty() ? target.toString() : u"none: "_qs + unfit;
}

} // namespace

// The pure rules of kelvane-catalogue: the bookmark file and its character
// set, the import's decisions, the link check's outcomes, the list formats.
class TestCatalogueToolRules : public QObject
{
    Q_OBJECT

private slots:
    void readsBookmarkFiles_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("isBookmarkFile");
        QTest::addColumn<QStringList>("bookmarks");

        QTest::newRow("half and province folders")
            << doctype + u"<DL><p><DT><H3>国外报纸</H3><DL><p><DT><H3>美国</H3><DL><p>"
                         "<DT><A HREF=\"https://nytimes.com/\">The New York Times</A></DL><p>"
                         "</DL><p></DL><p>"_qs
            << true << QStringList{u"The New York Times|https://nytimes.com/|美国|foreign"_qs};
        QTest::newRow("bookmark right in a half folder has no province")
            << doctype +
                   u"<DL><DT><H3>国内报纸</H3><DL><DT><A HREF=\"http://a.cn/\">A</A></DL></DL>"_qs
            << true << QStringList{u"A|http://a.cn/||domestic"_qs};
        QTest::newRow("the outermost half folder wins, the nearest folder is the province")
            << doctype + u"<DL><DT><H3 "
                         u"PERSONAL_TOOLBAR_FOLDER=\"true\">Toolbar</H3><DL><DT><H3>国内报纸</H3>"
                         "<DL><DT><H3>北京</H3><DL><DT><H3>晚报</H3><DL><DT><A HREF=x.cn>B</A></DL>"
                         "<DT><A HREF=y.cn>C</A></DL></DL></DL></DL>"_qs
            << true << QStringList{u"B|x.cn|晚报|domestic"_qs, u"C|y.cn|北京|domestic"_qs};
        QTest::newRow("no half folder")
            << doctype +
                   u"<DL><DT><H3>News</H3><DL><DT><A HREF=\"http://n.org/\">N</A></DL></DL>"_qs
            << true << QStringList{u"N|http://n.org/|News|-"_qs};
        QTest::newRow("entities in names, folders and addresses")
            << doctype + u"<DL><DT><H3>A &amp; B &lt;x&gt;</H3><DL><DT><A "
                         "HREF=\"http://e.org/?a=1&amp;b=2\">&quot;Q&quot; &#x1F4F0; &#20154;&apos;"
                         "&nbsp;&unknown; & &#0; &#xD800; &#99999999;</A></DL></DL>"_qs
            << true
            << QStringList{
                   u"\"Q\" 📰 人'\u00A0&unknown; & \uFFFD \uFFFD \uFFFD|http://e.org/?a=1&b=2|A & B <x>|-"_qs};
        QTest::newRow("lower case, bare and single-quoted attributes")
            << u"<!doctype netscape-bookmark-file-1><dl><dt><h3 add_date=1>F</h3><dl>"
               "<dt><a add_date=2 href=http://a.org/>A</a><dt><a HREF='http://b.org/' "
               "ICON=\"data:image/png;base64,AAAA>\">B</a></dl></dl>"_qs
            << true << QStringList{u"A|http://a.org/|F|-"_qs, u"B|http://b.org/|F|-"_qs};
        QTest::newRow("a missing end tag closes at the next item")
            << doctype + u"<DL><DT><H3>F</H3><DL><DT><A HREF=a.org>A\n<DT><A HREF=b.org>B</A>"
                         "<DD>a description</DL></DL>"_qs
            << true << QStringList{u"A\n|a.org|F|-"_qs, u"B|b.org|F|-"_qs};
        QTest::newRow("unescaped tags inside a name stay in it")
            << doctype + u"<DL><DT><A HREF=\"http://a.org/\">a <b>bold</b> name</A></DL>"_qs << true
            << QStringList{u"a <b>bold</b> name|http://a.org/||-"_qs};
        QTest::newRow("a comment hides what it holds")
            << doctype +
                   u"<DL><!-- <DT><A HREF=\"http://x.org/\">X</A> --><DT><A HREF=y.org>Y</A></DL>"_qs
            << true << QStringList{u"Y|y.org||-"_qs};
        QTest::newRow("truncated inside a name: the whole ones are kept")
            << doctype + u"<DL><DT><A HREF=a.org>A</A><DT><A HREF=b.org>Bro"_qs << true
            << QStringList{u"A|a.org||-"_qs};
        QTest::newRow("truncated inside a tag")
            << doctype + u"<DL><DT><A HREF=a.org>A</A><DT><A HREF=\"b.or"_qs << true
            << QStringList{u"A|a.org||-"_qs};
        QTest::newRow("truncated inside a comment")
            << doctype + u"<DL><DT><A HREF=a.org>A</A><!-- <DT><A HREF=b.org>B</A>"_qs << true
            << QStringList{u"A|a.org||-"_qs};
        QTest::newRow("more list ends than starts")
            << doctype + u"</DL></DL><DL><DT><A HREF=a.org>A</A>"_qs << true
            << QStringList{u"A|a.org||-"_qs};
        QTest::newRow("without the doctype, a list of folders still is one")
            << u"<DL><DT><H3>F</H3><DL><DT><A HREF=a.org>A</A></DL></DL>"_qs << true
            << QStringList{u"A|a.org|F|-"_qs};
        QTest::newRow("empty") << QString() << false << QStringList{};
        QTest::newRow("plain text")
            << u"name,address\nA,http://a.org/\n"_qs << false << QStringList{};
        QTest::newRow("JSON") << u"{\"roots\": {\"bookmark_bar\": {\"children\": []}}}"_qs << false
                              << QStringList{};
        QTest::newRow("a web page with links but no list")
            << u"<html><body><p><a href=\"http://a.org/\">A</a></p></body></html>"_qs << false
            << QStringList{u"A|http://a.org/||-"_qs};
        QTest::newRow("stray angle brackets") << u"< <<>> </ <1> <!"_qs << false << QStringList{};
    }

    void readsBookmarkFiles()
    {
        QFETCH(QString, html);
        QFETCH(bool, isBookmarkFile);
        QFETCH(QStringList, bookmarks);
        const bookmarkfile::ReadResult result = bookmarkfile::read(html);
        QCOMPARE(result.isBookmarkFile, isBookmarkFile);
        QCOMPARE(lines(result.bookmarks), bookmarks);
    }

    // Hostile sizes: every one ends, in linear time, with what it holds.
    void readsHugeAndHostileInput_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<qsizetype>("count");
        const int n = 100000;
        QTest::newRow("100,000 bookmarks")
            << doctype + u"<DL><DT><H3>F</H3><DL>"_qs +
                   u"<DT><A HREF=\"http://a.org/\">A</A>\n"_qs.repeated(n) + u"</DL></DL>"_qs
            << qsizetype(n);
        QTest::newRow("100,000 bookmarks without end tags")
            << doctype + u"<DL>"_qs + u"<DT><A HREF=a.org>A"_qs.repeated(n) + u"</DL>"_qs
            << qsizetype(n);
        QTest::newRow("200,000 nested lists")
            << doctype + u"<DT><H3>F</H3><DL>"_qs.repeated(200000) + u"<DT><A HREF=a.org>A</A>"_qs
            << qsizetype(1);
        QTest::newRow("an unterminated attribute of 10 MB")
            << doctype + u"<DL><DT><A HREF=a.org>A</A><DT><A ICON=\""_qs + QString(10 << 20, u'x')
            << qsizetype(1);
        QTest::newRow("a name of 10 MB of ampersands")
            << doctype + u"<DL><DT><A HREF=a.org>"_qs + QString(10 << 20, u'&') + u"</A>"_qs
            << qsizetype(1);
    }

    void readsHugeAndHostileInput()
    {
        QFETCH(QString, html);
        QFETCH(qsizetype, count);
        QCOMPARE(bookmarkfile::read(html).bookmarks.size(), count);
    }

    void writesWhatItReadsBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("address");
        QTest::newRow("ampersand")
            << u"Tom & Jerry &amp; co"_qs << u"A&B"_qs << u"http://a.org/?x=1&y=2"_qs;
        QTest::newRow("markup") << u"<b>bold</b> </A></DL>"_qs << u"<H3>省</H3>"_qs
                                << u"http://a.org/"_qs;
        QTest::newRow("quotes") << u"say \"hi\" it's"_qs << u"'\""_qs << u"http://a.org/\"x"_qs;
        QTest::newRow("emoji") << u"📰 News 🗞️ 👩‍👩‍👧"_qs << u"🌏"_qs
                               << u"http://a.org/"_qs;
        QTest::newRow("right to left")
            << u"صحيفة الأهرام \u202Eabc"_qs << u"مصر"_qs << u"http://ahram.org.eg/"_qs;
        QTest::newRow("10 KB") << QString(10240, u'报') << QString(10240, u'&')
                               << u"http://a.org/"_qs + QString(10240, u'a');
    }

    void writesWhatItReadsBack()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QString, address);
        const QList<bookmarkfile::Entry> entries{{Half::Foreign, folder, name, address},
                                                 {Half::Domestic, u"北京"_qs, u"B"_qs, u"b.cn"_qs}};
        const QString html = bookmarkfile::write(entries);
        QVERIFY(!html.contains(name) || !name.contains(u'<'));
        const QStringList expected{name + u'|' + address + u'|' + folder + u"|foreign"_qs,
                                   u"B|b.cn|北京|domestic"_qs};
        QCOMPARE(lines(bookmarkfile::read(html).bookmarks), expected);
    }

    void plansTheImport_data()
    {
        QTest::addColumn<Bookmark>("mark");
        QTest::addColumn<int>("fallback");
        QTest::addColumn<QString>("decision");
        const QString url = u"http://a.org/"_qs;
        QTest::newRow("new paper") << Bookmark{u" 新报 "_qs, url, u" 北京 "_qs, Half::Domestic}
                                   << int(Half::None) << u"add 新报 北京 domestic"_qs;
        QTest::newRow("the file's half over --half")
            << Bookmark{u"X"_qs, url, u"美国"_qs, Half::Foreign} << int(Half::Domestic)
            << u"add X 美国 foreign"_qs;
        QTest::newRow("--half when the file has none")
            << Bookmark{u"X"_qs, url, u"Menu"_qs, Half::None} << int(Half::Foreign)
            << u"add X Menu foreign"_qs;
        QTest::newRow("a name already there")
            << Bookmark{u"人民日报"_qs, url, u"北京"_qs, Half::Domestic} << int(Half::None)
            << u"skip: a paper of that name is already in the domestic half"_qs;
        QTest::newRow("ASCII case is ignored")
            << Bookmark{u"the times"_qs, url, u"英国"_qs, Half::Foreign} << int(Half::None)
            << u"skip: a paper of that name is already in the foreign half"_qs;
        QTest::newRow("the other half may share the name")
            << Bookmark{u"人民日报"_qs, url, u"海外"_qs, Half::Foreign} << int(Half::None)
            << u"add 人民日报 海外 foreign"_qs;
        QTest::newRow("not a web address")
            << Bookmark{u"X"_qs, u"javascript:alert(1)"_qs, u"F"_qs, Half::Domestic}
            << int(Half::None) << u"refuse: not a web address"_qs;
        QTest::newRow("a place: address")
            << Bookmark{u"X"_qs, u"place:sort=8"_qs, u"F"_qs, Half::Domestic} << int(Half::None)
            << u"refuse: not a web address"_qs;
        QTest::newRow("no name") << Bookmark{u"  "_qs, url, u"F"_qs, Half::Domestic}
                                 << int(Half::None) << u"refuse: it has no name"_qs;
        QTest::newRow("no half")
            << Bookmark{u"X"_qs, url, u"F"_qs, Half::None} << int(Half::None)
            << u"refuse: it is in no \"国内报纸\" or \"国外报纸\" folder and no --half was given"_qs;
        QTest::newRow("no province")
            << Bookmark{u"X"_qs, url, {}, Half::Domestic} << int(Half::None)
            << u"refuse: it is in no province or country folder"_qs;
        // Shown in the menus and one per line in a terminal: no control or
        // format characters, but the joiners that scripts and emoji need.
        QTest::newRow("an escape sequence in the name")
            << Bookmark{u"\x1b[2J\x1b]0;owned\x07X"_qs, url, u"F"_qs, Half::Domestic}
            << int(Half::None)
            << u"refuse: its name holds the control or format character U+001B"_qs;
        QTest::newRow("a right-to-left override in the name")
            << Bookmark{u"صحيفة \u202Eabc"_qs, url, u"مصر"_qs, Half::Foreign} << int(Half::None)
            << u"refuse: its name holds the control or format character U+202E"_qs;
        QTest::newRow("a line break inside the province")
            << Bookmark{u"X"_qs, url, u"北\n京"_qs, Half::Domestic} << int(Half::None)
            << u"refuse: its province holds the control or format character U+000A"_qs;
        QTest::newRow("a zero-width space in the province")
            << Bookmark{u"X"_qs, url, u"北\u200B京"_qs, Half::Domestic} << int(Half::None)
            << u"refuse: its province holds the control or format character U+200B"_qs;
        QTest::newRow("a byte-order mark inside the name")
            << Bookmark{u"X\uFEFFY"_qs, url, u"F"_qs, Half::Domestic} << int(Half::None)
            << u"refuse: its name holds the control or format character U+FEFF"_qs;
        QTest::newRow("a language tag beyond the first plane")
            << Bookmark{u"X\U000E0001"_qs, url, u"F"_qs, Half::Domestic} << int(Half::None)
            << u"refuse: its name holds the control or format character U+E0001"_qs;
        QTest::newRow("the non-joiner of a Persian name")
            << Bookmark{u"همشهری\u200Cها"_qs, url, u"ایران"_qs, Half::Foreign} << int(Half::None)
            << u"add همشهری\u200Cها ایران foreign"_qs;
        QTest::newRow("the joiners of an emoji family")
            << Bookmark{u"👩\u200D👩\u200D👧"_qs, url, u"F"_qs, Half::Foreign} << int(Half::None)
            << u"add 👩\u200D👩\u200D👧 F foreign"_qs;
        const QString longest(paperimport::maxTextLength, u'报');
        QTest::newRow("a name of 1,000 characters")
            << Bookmark{longest, url, u"F"_qs, Half::Foreign} << int(Half::None)
            << u"add "_qs + longest + u" F foreign"_qs;
        QTest::newRow("a name of 1,001 characters")
            << Bookmark{longest + u'报', url, u"F"_qs, Half::Foreign} << int(Half::None)
            << u"refuse: its name is longer than 1000 characters"_qs;
        QTest::newRow("a province of 500 emoji and one")
            << Bookmark{u"X"_qs, url, u"🌏"_qs.repeated(1001), Half::Foreign} << int(Half::None)
            << u"refuse: its province is longer than 1000 characters"_qs;
    }

    void plansTheImport()
    {
        QFETCH(Bookmark, mark);
        QFETCH(int, fallback);
        QFETCH(QString, decision);
        const paperimport::ExistingNames existing{{u"人民日报"_qs}, {u"the times"_qs}};
        const QList<paperimport::Decision> decisions =
            paperimport::plan({mark}, Half(fallback), existing);
        QCOMPARE(decisions.size(), 1);
        const paperimport::Decision &d = decisions.first();
        using Kind = paperimport::Decision::Kind;
        QString got = u"refuse: "_qs + d.reason;
        if (d.kind == Kind::Add)
            got = u"add "_qs + d.paper.name + u' ' + d.paper.province + u' ' +
                  half::word(d.paper.half);
        else if (d.kind == Kind::Skip)
            got = u"skip: "_qs + d.reason;
        QCOMPARE(got, decision);
    }

    void skipsADuplicateWithinTheFile()
    {
        const QList<Bookmark> marks{{u"Daily"_qs, u"http://a.org/"_qs, u"F"_qs, Half::Foreign},
                                    {u"DAILY"_qs, u"http://b.org/"_qs, u"G"_qs, Half::Foreign},
                                    {u"Daily"_qs, u"http://c.org/"_qs, u"F"_qs, Half::Domestic}};
        const auto summary = paperimport::summarise(paperimport::plan(marks, Half::None, {}));
        QCOMPARE(summary.added, 2);
        QCOMPARE(summary.skipped, 1);
        QCOMPARE(summary.refused, 0);
    }

    // Answers in order, each "code", "code>location" or
    // "code>location>set-cookie"; HEAD first. The address checked is
    // http://a.org/a, or the first item when it is "@address". A permanent
    // target the catalogue must not take shows as "keep none: why".
    void checkOutcomes_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("expected");
        QTest::newRow("200") << QStringList{u"200"_qs} << u"ok 200"_qs;
        QTest::newRow("204") << QStringList{u"204"_qs} << u"ok 204"_qs;
        QTest::newRow("301")
            << QStringList{u"301>https://a.org/new"_qs, u"200"_qs}
            << u"redirected 200 permanent https://a.org/new keep https://a.org/new"_qs;
        QTest::newRow("308 relative")
            << QStringList{u"308>/b"_qs, u"200"_qs}
            << u"redirected 200 permanent http://a.org/b keep http://a.org/b"_qs;
        QTest::newRow("a slash added is no loop")
            << QStringList{u"301>/a/"_qs, u"200"_qs}
            << u"redirected 200 permanent http://a.org/a/ keep http://a.org/a/"_qs;
        QTest::newRow("302") << QStringList{u"302>/b"_qs, u"200"_qs}
                             << u"redirected 200 temporary http://a.org/b keep "_qs;
        QTest::newRow("307 after 301 keeps the permanent part")
            << QStringList{u"301>https://a.org/"_qs, u"307>/login"_qs, u"200"_qs}
            << u"redirected 200 temporary https://a.org/login keep https://a.org/"_qs;
        QTest::newRow("404") << QStringList{u"404"_qs, u"404"_qs} << u"dead 404 HTTP 404"_qs;
        QTest::newRow("500") << QStringList{u"500"_qs, u"500"_qs} << u"dead 500 HTTP 500"_qs;
        QTest::newRow("301 to a dead page")
            << QStringList{u"301>/gone"_qs, u"410"_qs, u"410"_qs} << u"dead 410 HTTP 410"_qs;
        QTest::newRow("405 on HEAD, then GET") << QStringList{u"405"_qs, u"200"_qs} << u"ok 200"_qs;
        QTest::newRow("501 on HEAD, then GET 404")
            << QStringList{u"501"_qs, u"404"_qs} << u"dead 404 HTTP 404"_qs;
        QTest::newRow("405 on GET is dead")
            << QStringList{u"405"_qs, u"405"_qs} << u"dead 405 HTTP 405"_qs;
        QTest::newRow("403 on HEAD, then GET") << QStringList{u"403"_qs, u"200"_qs} << u"ok 200"_qs;
        QTest::newRow("404 on HEAD, then GET") << QStringList{u"404"_qs, u"200"_qs} << u"ok 200"_qs;
        QTest::newRow("403 on GET is refused, not dead")
            << QStringList{u"403"_qs, u"403"_qs}
            << u"unreachable 403 refused by the server (HTTP 403)"_qs;
        QTest::newRow("401 on GET") << QStringList{u"405"_qs, u"401"_qs}
                                    << u"unreachable 401 refused by the server (HTTP 401)"_qs;
        QTest::newRow("429 on GET") << QStringList{u"429"_qs, u"429"_qs}
                                    << u"unreachable 429 refused by the server (HTTP 429)"_qs;
        QTest::newRow("redirect without an address")
            << QStringList{u"302"_qs} << u"dead 302 HTTP 302 without a new address"_qs;
        QTest::newRow("loop back to the start")
            << QStringList{u"302>/b"_qs, u"302>/a"_qs}
            << u"unreachable 302 redirect loop at http://a.org/a"_qs;
        QTest::newRow("loop to itself")
            << QStringList{u"301>/a"_qs} << u"unreachable 301 redirect loop at http://a.org/a"_qs;
        QTest::newRow("back to the start with a new cookie is no loop")
            << QStringList{u"302>/b>sid=1"_qs, u"302>/a"_qs, u"200"_qs}
            << u"redirected 200 temporary http://a.org/a keep "_qs;
        QTest::newRow("back again with the same cookie is a loop")
            << QStringList{u"302>/b>sid=1"_qs, u"302>/a"_qs, u"302>/b"_qs}
            << u"unreachable 302 redirect loop at http://a.org/b"_qs;
        QTest::newRow("a cookie for another host is not sent there")
            << QStringList{u"302>http://b.org/"_qs, u"302>http://a.org/a>sid=1"_qs}
            << u"unreachable 302 redirect loop at http://a.org/a"_qs;
        QTest::newRow("a link-local address is not followed")
            << QStringList{u"302>http://169.254.169.254/latest/meta-data/"_qs}
            << u"unreachable 302 redirected to http://169.254.169.254/latest/meta-data/, a "
               "link-local address, which is not followed"_qs;
        QTest::newRow("nor an IPv6 link-local one")
            << QStringList{u"301>http://[fe80::1]/"_qs}
            << u"unreachable 301 redirected to http://[fe80::1]/, a link-local address, which is "
               "not followed"_qs;
        QTest::newRow("nor one written as a number")
            << QStringList{u"301>http://2852039166/"_qs}
            << u"unreachable 301 redirected to http://169.254.169.254/, a link-local address, "
               "which is not followed"_qs;
        QTest::newRow("a target with a user name is not kept")
            << QStringList{u"301>http://user:secret@a.org/"_qs, u"200"_qs}
            << u"redirected 200 permanent http://user:secret@a.org/ keep none: it holds a user "
               "name or password"_qs;
        QTest::newRow("nor one that gives up https")
            << QStringList{u"@https://a.org/a"_qs, u"301>http://a.org/a"_qs, u"200"_qs}
            << u"redirected 200 permanent http://a.org/a keep none: it goes from https to http"_qs;
        QTest::newRow("nor loopback from a public address")
            << QStringList{u"301>http://127.0.0.1:8080/"_qs, u"200"_qs}
            << u"redirected 200 permanent http://127.0.0.1:8080/ keep none: it leads to a loopback "
               "address"_qs;
        QTest::newRow("nor localhost, judged by its name")
            << QStringList{u"308>http://LocalHost./"_qs, u"200"_qs}
            << u"redirected 200 permanent http://localhost./ keep none: it leads to a loopback "
               "address"_qs;
        QTest::newRow("nor IPv4 loopback inside IPv6")
            << QStringList{u"301>http://[::ffff:127.0.0.1]/"_qs, u"200"_qs}
            << u"redirected 200 permanent http://[::ffff:127.0.0.1]/ keep none: it leads to a "
               "loopback address"_qs;
        QTest::newRow("nor private from a public address")
            << QStringList{u"301>http://[fd12::1]/"_qs, u"200"_qs}
            << u"redirected 200 permanent http://[fd12::1]/ keep none: it leads to a private "
               "address"_qs;
        QTest::newRow("private from private is kept")
            << QStringList{u"@http://192.168.1.10/a"_qs, u"301>http://10.0.0.7/"_qs, u"200"_qs}
            << u"redirected 200 permanent http://10.0.0.7/ keep http://10.0.0.7/"_qs;
        QTest::newRow("redirect to another scheme")
            << QStringList{u"302>ftp://a.org/"_qs}
            << u"unreachable 302 redirected to 'ftp://a.org/', which is no web address"_qs;
        QStringList eleven;
        for (int i = 1; i <= 11; ++i)
            eleven.append(u"301>/r%1"_qs.arg(i));
        QTest::newRow("11 redirects") << eleven << u"unreachable 301 more than 10 redirects"_qs;
        QStringList ten = eleven.mid(0, 10);
        ten.append(u"200"_qs);
        QTest::newRow("10 redirects")
            << ten << u"redirected 200 permanent http://a.org/r10 keep http://a.org/r10"_qs;
    }

    void checkOutcomes()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, expected);
        checkrules::Result result;
        result.address = QUrl(u"http://a.org/a"_qs);
        if (answers.value(0).startsWith(u'@'))
            result.address = QUrl(answers.takeFirst().mid(1));
        QUrl address = result.address;
        bool head = true;
        for (const QString &answer : answers) {
            const QStringList parts = answer.split(u'>');
            QUrl next;
            const checkrules::Step step = checkrules::take(
                result, address,
                {parts.at(0).toInt(), head, parts.value(1), parts.value(2).toUtf8()}, &next);
            head = step != checkrules::Step::RetryGet;
            if (step == checkrules::Step::Follow)
                address = next;
        }
        QString got = checkrules::word(result.outcome) + u' ' + QString::number(result.status);
        if (result.outcome == checkrules::Outcome::Redirected)
            got += (result.permanent() ? u" permanent "_qs : u" temporary "_qs) +
                   result.finalAddress.toString() + u" keep "_qs + kept(result);
        else if (!result.reason.isEmpty())
            got += u' ' + result.reason;
        QCOMPARE(got, expected);
    }

    // A spreadsheet opening the export must not run what a hostile
    // bookmark file put at the start of a field.
    void neutralisesFormulasInCsv_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("field");
        QTest::newRow("=") << u"=cmd|' /C calc'!A0"_qs << u"\"'=cmd|' /C calc'!A0\""_qs;
        QTest::newRow("+") << u"+1+1"_qs << u"\"'+1+1\""_qs;
        QTest::newRow("-") << u"-2+3"_qs << u"\"'-2+3\""_qs;
        QTest::newRow("@") << u"@SUM(1+1)"_qs << u"\"'@SUM(1+1)\""_qs;
        QTest::newRow("TAB") << u"\t=1"_qs << u"\"'\t=1\""_qs;
        QTest::newRow("CR") << u"\r=1"_qs << u"\"'\r=1\""_qs;
        QTest::newRow("quotes still doubled") << u"=\"x\""_qs << u"\"'=\"\"x\"\"\""_qs;
        QTest::newRow("inside the text is no formula") << u"a=b-c"_qs << u"a=b-c"_qs;
    }

    void neutralisesFormulasInCsv()
    {
        QFETCH(QString, name);
        QFETCH(QString, field);
        const QList<Paper> list{{Half::Domestic, name, name, name, 1}};
        QCOMPARE(papers::asCsv(list), u"half,province,name,address\r\ndomestic,"_qs + field + u',' +
                                          field + u',' + field + u"\r\n"_qs);
    }

    // The character set a file declares, else UTF-8, else GB18030; bytes
    // that fail it leave the text incomplete.
    void decodesBookmarkFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("whole");
        const QByteArray meta = "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=";
        // "人民日报" in GBK, which GB18030 extends.
        const QByteArray gbk = "\xC8\xCB\xC3\xF1\xC8\xD5\xB1\xA8";
        QTest::newRow("undeclared UTF-8")
            << QByteArray("<A>人民日报</A>") << u"<A>人民日报</A>"_qs << u"UTF-8"_qs << true;
        QTest::newRow("undeclared GBK read as GB18030")
            << "<A>" + gbk + "</A>" << u"<A>人民日报</A>"_qs << u"GB18030"_qs << true;
        QTest::newRow("declared GBK")
            << meta + "GBK\"><A>" + gbk + "</A>" << u"人民日报"_qs << u"GBK"_qs << true;
        QTest::newRow("UTF-16 with a byte-order mark")
            << QByteArray("\xFF\xFE<\0A\0>\0", 8) << u"<A>"_qs << u"UTF-16LE"_qs << true;
        QTest::newRow("invalid UTF-8 under a UTF-8 declaration")
            << meta + "UTF-8\"><A>" + gbk + "</A>" << u"<A>\uFFFD"_qs << u"UTF-8"_qs << false;
        QTest::newRow("undeclared, neither UTF-8 nor GB18030")
            << QByteArray("<A>\xFF\xFF</A>") << u"<A>\uFFFD"_qs << u"UTF-8"_qs << false;
    }

    void decodesBookmarkFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, encoding);
        QFETCH(bool, whole);
        const bookmarktext::Decoded decoded = bookmarktext::decode(bytes);
        QVERIFY2(decoded.text.contains(text), qPrintable(decoded.text));
        QCOMPARE(decoded.encoding, encoding);
        QCOMPARE(decoded.whole, whole);
    }

    void writesCsvAndText()
    {
        const QList<Paper> list{{Half::Domestic, u"北京"_qs, u"A, \"B\"\nC"_qs, u"http://a/"_qs, 1},
                                {Half::Foreign, u"美国"_qs, u"D"_qs, u"http://d/"_qs, 2}};
        QCOMPARE(papers::asCsv(list), u"half,province,name,address\r\n"
                                      "domestic,北京,\"A, \"\"B\"\"\nC\",http://a/\r\n"
                                      "foreign,美国,D,http://d/\r\n"_qs);
        QCOMPARE(papers::asText(list.mid(1)), u"foreign\t美国\tD\thttp://d/\n"_qs);
    }
};

QTEST_GUILESS_MAIN(TestCatalogueToolRules)
#include "tst_cataloguetoolrules.moc"

// Build tool: writes the sample account SampleDB.edb into the program
// folder, a new account made as the program makes one (schema, seed rows,
// the report templates of the language folder, the form layouts), whose
// first employee is "admin" with the empty password, filled with the
// demonstration rows of the Add Test Data command.
//
//     fab_make_sample_account <program folder> [chs|cht|eng]
//
// Without a language the account is made in English as SampleDB.edb of the
// program folder; with one, in that language (seed rows, report templates
// and demonstration rows) as Langs/<language>/SampleDB.edb, the copy a
// first start in that language gives the user.
// The program folder must hold the empty account template AccessSrc.edb.
// The account is made under another name and renamed over SampleDB.edb only
// once it is whole. Exit code 1 with the creation's messages on failure.
#include "account/AccountCreator.h"
#include "account/Password.h"
#include "account/SampleData.h"
#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
// Program files are readable by every user of the machine.
constexpr auto kProgramFilePerms = static_cast<std::filesystem::perms>(0644);
} // namespace

int main(int argc, char** argv)
{
    const std::string lang = argc == 3 ? argv[2] : "";
    const int nCodePage = lang == "chs" ? 936 : lang == "cht" ? 950 : 437;
    if (argc < 2 || argc > 3 || (!lang.empty() && lang != "eng" && nCodePage == 437))
    {
        std::fprintf(stderr, "usage: %s <program folder> [chs|cht|eng]\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/') folder += '/';
    const std::string target =
        folder + (lang.empty() ? std::string() : "Langs/" + lang + "/") + "SampleDB.edb";
    const std::string part = target + ".new";
    std::error_code ec;
    std::filesystem::remove(part, ec);

    AfxSetProgramFolder(folder.c_str());
    CMessageBoxScript boxes;
    BOOL bMade = FALSE;
    {
        CDBWinApp app("Fabrikon");
        app.SetAppName("__MIROLAN_CLIENT__");
        app.SetVersionStyle("PRO");
        // The language asked for, whatever the tool's profile or locale say.
        GetLangTable().Init("Langs/", 437, 123, FALSE);
        GetLangTable().SetLanguage(nCodePage, FALSE);
        if (GetLangTable().GetCurCodePage() != nCodePage)
        {
            std::fprintf(stderr, "%s: no language file for %s\n", target.c_str(), lang.c_str());
            return 1;
        }
        CAccountCreator creator;
        bMade = creator.CreateAccount("ACCESS", "", "", "", part.c_str(), "admin",
                                      EncodePassword(""), FALSE);
        // The demonstration rows, in one transaction (written to disk once);
        // any statement refused (a box) fails the build.
        if (bMade)
        {
            const int nBoxes = boxes.GetCount();
            bMade = BeginTrans() > 0;
            if (bMade) CSampleData().Fill(CSampleData::kSampleEmployees);
            bMade = bMade && boxes.GetCount() == nBoxes && SUCCEEDED(CommitTrans());
        }
        app.GetDatabase().Close();
    }
    if (!bMade || std::rename(part.c_str(), target.c_str()) != 0)
    {
        for (const CMessageBoxRecord& box : boxes.GetLog())
            std::fprintf(stderr, "%s\n", box.strText.GetString());
        std::fprintf(stderr, "%s: the sample account could not be made\n", target.c_str());
        std::filesystem::remove(part, ec);
        return 1;
    }
    // A program file, readable by every user of the machine; each user's
    // own copy of it is made theirs alone (0600) when it is taken.
    std::filesystem::permissions(target, kProgramFilePerms, ec);
    if (ec)
    {
        std::fprintf(stderr, "%s: %s\n", target.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}

// The resource compiler's command line:
//
//   fab_rc -o <out.cpp> -f <function> [-u <function>]... [-d <out.d>] [-I <dir>]... <script.rc>...
//
// Compiles the scripts into one C++ source whose function registers them
// (after calling each -u function), and writes a dependency file for the
// build. On an error it prints "file:line: error: text", writes nothing and
// exits with 1.
#include "platform/win/res/tools/ResourceCompiler.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Writes the whole file; a partly written file is removed.
bool WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out)
    {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: fab_rc -o <out.cpp> -f <function> [-u <function>]... [-d <out.d>] "
                         "[-I <dir>]... <script.rc>...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string output, depfile, function;
    std::vector<std::string> uses, files;
    rc::CompileOptions options;
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(arg, "-o") && hasValue)
            output = argv[++i];
        else if (!std::strcmp(arg, "-d") && hasValue)
            depfile = argv[++i];
        else if (!std::strcmp(arg, "-f") && hasValue)
            function = argv[++i];
        else if (!std::strcmp(arg, "-u") && hasValue)
            uses.emplace_back(argv[++i]);
        else if (!std::strcmp(arg, "-I") && hasValue)
            options.includeDirs.emplace_back(argv[++i]);
        else if (arg[0] == '-')
            return Usage();
        else
            files.emplace_back(arg);
    }
    if (output.empty() || function.empty() || files.empty()) return Usage();

    rc::CompiledSet set;
    std::string error;
    if (!rc::CompileResourceFiles(files, options, set, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!WriteFile(output, rc::WriteResourceSource(set, function, uses)) ||
        (!depfile.empty() && !WriteFile(depfile, rc::WriteDependencyFile(set, output))))
    {
        std::fprintf(stderr, "fab_rc: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

/*
 * Passes the arguments after the program name and the standard streams to runJsonTool.
 */
#include "JsonTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return tendril::runJsonTool(arguments, std::cin, std::cout, std::cerr);
}

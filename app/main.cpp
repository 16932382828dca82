#include "startup/Application.h"

int main(int argc, char** argv) { return limner::app::RunApplication(argc, argv); }

# Where `cmake --install` puts the program: the executable in bin/, its own modules (the skin
# engine and the alarm bell) in a private folder under the multiarch library folder, found by
# the program relative to its own place, so that any prefix and DESTDIR work.
include(GNUInstallDirs)

if(WIN32)
    # The Windows loader looks beside the program only.
    set(module_default "${CMAKE_INSTALL_BINDIR}")
elseif(CMAKE_LIBRARY_ARCHITECTURE)
    # GNUInstallDirs picks the multiarch folder only for the /usr prefix; Debian's own packages
    # use it under every prefix, and so does this program.
    set(module_default "lib/${CMAKE_LIBRARY_ARCHITECTURE}/velmora")
else()
    set(module_default "${CMAKE_INSTALL_LIBDIR}/velmora")
endif()
set(VELMORA_INSTALL_MODULEDIR "${module_default}" CACHE PATH
    "The folder of the program's own modules, relative to the prefix")
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${VELMORA_INSTALL_MODULEDIR}")
    message(FATAL_ERROR "The program finds its modules relative to itself: give CMAKE_INSTALL_BINDIR and "
        "VELMORA_INSTALL_MODULEDIR relative to the prefix")
endif()
set(module_folder "${CMAKE_INSTALL_PREFIX}/${VELMORA_INSTALL_MODULEDIR}")
set(program_folder "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
cmake_path(RELATIVE_PATH module_folder BASE_DIRECTORY "${program_folder}"
    OUTPUT_VARIABLE VELMORA_MODULE_FOLDER_FROM_PROGRAM)

# Where `cmake --install` puts the program: the executable in bin/, its own modules (the skin
# engine and the alarm bell) in a private folder under the multiarch library folder, found by
# the program relative to its own place, so that any prefix and DESTDIR work.
if(NOT WIN32 AND NOT DEFINED CMAKE_INSTALL_LIBDIR AND CMAKE_LIBRARY_ARCHITECTURE)
    # GNUInstallDirs picks the multiarch folder only for the /usr prefix; Debian's own packages
    # use it under every prefix, and so does this program.
    set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH "Object code libraries (LIBDIR)")
endif()
include(GNUInstallDirs)
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    message(FATAL_ERROR "The program finds its modules relative to itself: give CMAKE_INSTALL_BINDIR and "
        "CMAKE_INSTALL_LIBDIR relative to the prefix")
endif()

if(WIN32)
    # The Windows loader looks beside the program only.
    set(VELMORA_INSTALL_MODULEDIR "${CMAKE_INSTALL_BINDIR}")
else()
    set(VELMORA_INSTALL_MODULEDIR "${CMAKE_INSTALL_LIBDIR}/velmora")
endif()
set(module_folder "${CMAKE_INSTALL_PREFIX}/${VELMORA_INSTALL_MODULEDIR}")
set(program_folder "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
cmake_path(RELATIVE_PATH module_folder BASE_DIRECTORY "${program_folder}"
    OUTPUT_VARIABLE VELMORA_MODULE_FOLDER_FROM_PROGRAM)

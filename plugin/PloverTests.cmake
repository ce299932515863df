# The plug-in's tests load the built libPlover the way a browser does, and
# with it the engine from an installation directory: by default the build's
# own library folder, where the engine sits beside the maker's libraries.

# plover_add_runs(NAME CASES ENVIRONMENT): registers program NAME as one test,
# or with CASES one test per case, each in its own process, run with the
# engine opened from the build's library folder.
function(plover_add_runs name cases environment)
  set(environment "KELVO_VISTANE_PATH=$<TARGET_FILE_DIR:Tamber>/" ${environment})
  if(cases)
    foreach(case IN LISTS cases)
      add_test(NAME ${name}.${case} COMMAND ${name} --gtest_brief=1 "--gtest_filter=*.${case}")
      set_tests_properties(${name}.${case} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
  endif()
endfunction()

# plover_test_source(NAME VAR): the one NAME.cpp among the library's parts,
# where a test lives beside the code it tests.
function(plover_test_source name var)
  tamber_glob_parts(found "${name}.cpp" ${plover_parts})
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${name}.cpp: ${count} copies in the plug-in's parts (${plover_parts}), not one")
  endif()
  set(${var} "${found}" PARENT_SCOPE)
endfunction()

# plover_test(NAME [CASES case...] [ENVIRONMENT var=value...] [DEPENDS target...])
# One test program from NAME.cpp. With CASES, every case runs as its own
# test in its own process: the plug-in keeps its installation directory,
# its engine and its options for the life of the process.
function(plover_test name)
  cmake_parse_arguments(ARG "" "" "CASES;ENVIRONMENT;DEPENDS" ${ARGN})
  plover_test_source(${name} source)
  add_executable(${name} "${source}"
    "${CMAKE_CURRENT_SOURCE_DIR}/testing/PloverTestMain.cpp")
  target_link_libraries(${name} PRIVATE GTest::gtest ${CMAKE_DL_LIBS})
  target_include_directories(${name} PRIVATE
    ${plover_include_dirs} "${PROJECT_SOURCE_DIR}/engine/som" "${PROJECT_SOURCE_DIR}/shared/svgstring")
  tamber_build_paths(${name}
    PLOVER_LIBRARY_PATH "$<TARGET_FILE:Plover>"
    PLOVER_INSTALLATION_DIR "$<TARGET_FILE_DIR:Tamber>")
  add_dependencies(${name} Plover Tamber Brix Zyg Fontane Pim ${ARG_DEPENDS})
  plover_add_runs(${name} "${ARG_CASES}" "${ARG_ENVIRONMENT}")
endfunction()

plover_test(PloverEntryPoints_test)
plover_test(PloverUserAgent_test ENVIRONMENT "KELVO_SVG_OPTIONS=verbose")
plover_test(PloverInstallation_test ENVIRONMENT "KELVO_SVG_OPTIONS=verbose"
  CASES ChainOfLinksEndsWhereTheLibrariesAre AnEarlierDirectoryWithTheLibrariesWins
        ADirectoryEndingInASlashKeepsOneSlash TheVariableIsTakenAsGiven
        ALinkCycleEndsWithTheDefaultAndTheWarning)

# Engines that change one thing of the real engine (see WrappedEngine.cpp),
# each in a folder of its own under the name of the engine's file.
function(plover_wrapped_engine name)
  add_library(${name} SHARED "${CMAKE_CURRENT_SOURCE_DIR}/testing/WrappedEngine.cpp")
  target_include_directories(${name} PRIVATE
    "${PROJECT_SOURCE_DIR}/engine/som" "${PROJECT_SOURCE_DIR}/shared/svgstring")
  if(ARGN)
    target_compile_definitions(${name} PRIVATE ${ARGN})
  endif()
  tamber_build_paths(${name} REAL_ENGINE_PATH "$<TARGET_FILE:Tamber>")
  target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME Tamber LIBRARY_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/${name}")
endfunction()
plover_wrapped_engine(PloverOtherVersionEngine "OTHER_VERSION=\"3.01z87\"")
plover_wrapped_engine(PloverRefusingEngine REFUSE_VIEW_OBJECTS)
plover_wrapped_engine(PloverFailingResizeEngine "FAILING_METHOD=\"setClientRect\"")
plover_wrapped_engine(PloverFailingOptionsEngine "FAILING_METHOD=\"renderingOptions\"" FAILING_ARGUMENT=0)

plover_test(PloverEngineLoading_test
  DEPENDS PloverOtherVersionEngine PloverRefusingEngine PloverFailingResizeEngine PloverFailingOptionsEngine
  CASES AMissingEngineIsTriedAgainByTheNextInstance AnotherEngineVersionWarnsOnce
        AnEngineFailureRefusesTheInstance AFailureAfterTheViewObjectFreesIt AFailedResizeIsDropped)
tamber_build_paths(PloverEngineLoading_test
  OTHER_VERSION_ENGINE_PATH "$<TARGET_FILE:PloverOtherVersionEngine>"
  REFUSING_ENGINE_PATH "$<TARGET_FILE:PloverRefusingEngine>"
  FAILING_RESIZE_ENGINE_PATH "$<TARGET_FILE:PloverFailingResizeEngine>"
  FAILING_OPTIONS_ENGINE_PATH "$<TARGET_FILE:PloverFailingOptionsEngine>")
plover_test(PloverProxies_test)
plover_test(PloverInstances_test)
plover_test(PloverWindow_test)
target_link_libraries(PloverWindow_test PRIVATE ${X11_Xt_LIB} ${X11_X11_LIB})

# A browser finds the plug-in by these four names; nothing else is exported.
add_test(NAME libPlover_exports
  COMMAND "${CMAKE_COMMAND}" -DLIB=$<TARGET_FILE:Plover>
          "-DEXPECTED=NP_GetMIMEDescription;NP_GetValue;NP_Initialize;NP_Shutdown"
          -P "${PROJECT_SOURCE_DIR}/maker/cmake/check_exports.cmake")

# plover_unit_test(NAME [CASES case...] [ENVIRONMENT var=value...]): one test program from
# NAME.cpp linked with the library's objects, for the classes that no
# exported function reaches on its own.
# With CASES, every case runs in its own process.
function(plover_unit_test name)
  cmake_parse_arguments(ARG "" "" "CASES;ENVIRONMENT" ${ARGN})
  plover_test_source(${name} source)
  add_executable(${name} "${source}"
    "${CMAKE_CURRENT_SOURCE_DIR}/testing/PloverTestMain.cpp")
  target_link_libraries(${name} PRIVATE PloverObjects GTest::gtest)
  # Tests that reach the engine open it from the build's library folder.
  add_dependencies(${name} Tamber Brix Zyg Fontane Pim)
  plover_add_runs(${name} "${ARG_CASES}" "${ARG_ENVIRONMENT}")
endfunction()

plover_unit_test(PloverPreferences_test)
plover_unit_test(PloverMemoryOffscreen_test)
plover_unit_test(PloverX11Offscreen_test
  CASES ASharedBufferReachesTheWindowByteForByte ABlitLeavesNoEventInTheQueue WithXshmOffTheBufferIsAnImage
        ARemoteDisplayNameGivesAnImage
        SixteenBitWindowsGetConvertedPixels EightBitWindowsShareOneColourCube AFailedSegmentTurnsSharedMemoryOff
        NoSegmentOutlivesItsBuffers EndingTheProcessLeavesNoSegment)
plover_unit_test(PloverHostSupports_test)
plover_unit_test(PloverVistane_test)
plover_unit_test(PloverXtMenus_test)
target_link_libraries(PloverXtMenus_test PRIVATE ${X11_XTest_LIB})
plover_unit_test(PloverXtCursors_test)
target_link_libraries(PloverXtCursors_test PRIVATE ${X11_XTest_LIB} ${X11_Xfixes_LIB})
# Each case in its own process: the plug-in's X state (display and atoms)
# is taken from the first display it meets. A dialog's document may run
# scripts, whose engine keeps its objects where the leak check does not
# read (see below).
plover_unit_test(PloverXtDialogs_test
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/testing/script-engine.supp"
  CASES ADialogIsATransientShellOfTheGivenPlaceAndSizeWithItsOwnView ClosedOrNeverShownDialogsFreeTheirViewHosts
        CloseActsOnlyOnTheDialogsOwnWindow CopySVGMakesTheWindowOwnThePrimarySelection
        TheTitleBecomesTheWindowsNameInAnyCharacters FocusIsTakenOnlyWhenAskedAndOnlyByAWindowThatShows
        AboutFromTheMenuOpensItsOwnViewInATransientShellOfTheClampedSize TheDialogsScriptsRunAndItsButtonClosesIt
        TheWindowManagersDeleteRequestClosesTheDialogAndFreesItsView)
target_link_libraries(PloverXtDialogs_test PRIVATE ${X11_XTest_LIB})
# Its documents run scripts: the script engine keeps its objects in a heap
# the leak check does not read, so its blocks are not taken for leaks.
plover_unit_test(PloverBrowserServices_test
  ENVIRONMENT "KELVO_SVG_OPTIONS=script-timeout=500"
              "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/testing/script-engine.supp")
target_include_directories(PloverBrowserServices_test PRIVATE "${PROJECT_SOURCE_DIR}/engine/som")
tamber_build_paths(PloverBrowserServices_test
  PLOVER_LIBRARY_PATH "$<TARGET_FILE:Plover>" PLOVER_INSTALLATION_DIR "$<TARGET_FILE_DIR:Tamber>")
plover_unit_test(PloverPostScript_test)
# Printing runs Ghostscript on what it writes and hands pages to a print
# program of the test's own.
plover_test(PloverPrint_test)
tamber_build_paths(PloverPrint_test PRINT_CAPTURE_PROGRAM "${CMAKE_CURRENT_SOURCE_DIR}/testing/print-capture.sh")

plover_unit_test(PloverXtWindow_test
  ENVIRONMENT "KELVO_SVG_OPTIONS=script-timeout=500"
              "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/testing/script-engine.supp"
  CASES ARedRectIsRedInsideAndWhiteOutside AnExposedAreaIsPaintedAgain AResizedWindowIsLaidOutAgain
        ConfigureEventsThatPiledUpResizeTheViewOnceToTheLastSize
        AClickRunsTheElementsOnclick KeysReachTheViewObjectAsTheTableSays
        FocusComingInReachesTheElementUnderThePointer FocusIsToldOnlyWhereTheWindowsKeyboardFocusChanges
        AFocusChangeReadInTwoPartsIsNoChange FocusBackAfterOtherInputIsANewChange
        UnderScrollLockAnArrowKeyPansTheView
        ButtonsCarryTheBitsOfTheButtonsStillHeld
        ScriptTimersFireFromTheXtLoop ARunawayOnloadScriptStillLetsTheWindowRepaint
        ALongDrawingShowsHowFarItGotAndMarksTheWindowUntilItEnds
        AWaitingCloseRequestIsSeenAndLeftInTheQueue
        AShortRequestWaitsWhileInputIsQueuedAndTheQueueKeepsItsOrder KeysymsMapAsTheViewObjectKnowsThem
        OnlyTheExactECMAScriptTypesUseTheInternalEngine
        WithoutSelectedTextTheTargetsIncludeAPixmapAndTextIsTheDocument SelectedTextIsOfferedAsTextOnly
        AMultipleRequestAnswersEachPairAndMarksTheFailedOne APixmapReplyShowsTheViewAndIsFreedByTheNextReply
        ARequestorThatVanishesEndsOnlyItsReply AnotherOwnerClearsTheSelection
        CopySVGWithNothingSelectedGivesAnotherClientTheDocument)
if(NOT X11_XTest_FOUND)
  message(FATAL_ERROR "the window tests need the XTEST extension library (libxtst-dev)")
endif()
target_link_libraries(PloverXtWindow_test PRIVATE ${X11_XTest_LIB})

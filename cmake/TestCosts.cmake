# Read by ctest once the test programs have listed their tests. ctest -j starts the tests of the
# highest cost first; a clean build has no timings of its own, and without them a long test that
# happens to come late runs on alone after the rest are done. These are the longest tests, with
# the seconds each took in one normal build's run of the whole suite, three at a time; a
# sanitizer run takes them in much the same order. A test not named here counts as short. After
# a run, the slowest tests stand at the top of `sort -k3 -nr Testing/Temporary/CTestCostData.txt`
# in the build folder.
set(qv_test_costs
  LoadGame.HostileFilesFailAndKeepTheRunningGame 95
  TutorialEndToEnd.AFirstStartLeadsThroughEveryStepToTheMenu 54
  ComputerFarmerCampaign.TwoYearsAtSpeed20 48
  ContractsEndToEnd.AcceptFinishAndCollectThroughTheWindow 43
  Determinism.SavedAndContinuedGameEqualsTheLongRun 41
  SeasonTexts.ASeasonOfTheMidGameShowsNoDictionaryKey 40
  MidGameScenario.TwoYearsLeaveABusyMapBesideTheFarmer 36
  Soak.AYearLineSaysWhatTheGameHolds 27
  MainMenuRun.EveryTextReadsOnItsBackground 26
  TerritoryWindowEndToEnd.RentAFieldBesideATownRoadAndGiveItBack 22
  MenuPagesEndToEnd.SaveLoadAndSettingsThroughTheMenu 21
  NewGamePages.TheRivalNeverTakesThePlayersColour 21
  MainMenuPictures.TheMenuAndTheNewGamesViewAreDrawn 20
  KeptFrame.AKeptOrPartlyDrawnFrameShowsWhatAFullDrawShows 14
  MarketEndToEnd.SellAndContractThroughTheWindowAndKeepItOverASave 14
  TutorialItemConfiguration.OnlyATutorialGameGrowsTheFastCabbageAndCow 14
  MenuPagesPictures.TheLoadPageTheProgressAndTheSettingsAreDrawn 13
  LoadGame.EachSectionAloneReadsWhatItsWriterWrote 13
  HeadlessGame.OneSeedPlaysOneMonthInATemporaryUserFolder 11
  HeadlessGame.ANewGameHasItsAchievementsAndTheClockMakesOffers 11
  ItemCardsWalk.ThePlayerUnlocksBuysAndSellsOnTheCards 11
  MainMenuRun.FromTheMenuIntoAGameAndOutThroughQuit 11
  ScenarioTool.PrintsEveryMonthsSummaryQuietOrNot 10
  BankEndToEnd.ABrokePlayerTakesALoanThatTheClockThenBooks 9
  GUIpTutorialPicture.StepTenPointsAtTheLandButton 9
  HeadlessGame.ASownFieldGrowsOnTheGameClock 9
  MenuPagesLargePictures.TheLoadPageKeepsItsCaptionsInsideTheButtons 9
  NoRawKeys.NoWindowShowsAKeyLeftUntranslated 9
  OldGameWindows.ANewGameAndALoadCloseEveryWindowOfTheOldGame 9
  ScenarioTool.HoldsItsSpeedAfterAnAlert 9
  FieldWorkWalk.ThePlayerPloughsAFieldAnswersAnAlertAndStocksAPen 8
  HeadlessGame.APictureAtTheFastestSpeedShowsTheBlinkingDate 8
  SaveGame.FailedWriteThrowsAndKeepsTheOldFile 8
  SaveGame.KilledWhileSavingLeavesTheOldOrTheNewGame 8
  Soak.ABankruptGameIsFollowedByANewOneFromTheMenu 8
  SummaryEndToEnd.MarchsSummaryTheChartsAndABankruptEnd 8
  HeadlessGame.TheViewIsWrittenAsTheFrameDrawsIt 7
  NewGamePages.BackShowsTheChoiceMadeAndNextKeepsIt 7
  LoadPage.ALoadReplacesTheGameAndTheLoopRunsAgainAfterTheWait 7
  ProductionEndToEnd.AJuicePlantSetThroughItsWindowMakesJuice 7
  SaveGame.FailingAutosaveLeavesTheGameRunningAndSaysSo 7
  SaveGame.AutosaveIsToldAtTheNextDaysTurnAndSavesWaitForIt 7
  LoadGame.ReasonNamesTheSectionAndOffset 7
  LoadGame.OlderVersionsLoadAndKeepTheirVersion 7
  ScenarioTool.WritesThePictureWhereItWasStarted 7
  FarmersCenterWalk.ThePlayerShopsAndOrdersThroughTheWindow 6
  MainMenu.QuitWithAFailingAutosaveKeepsTheOldOneAndAsks 6
  LoadPage.SlotsShowTheirCountryDifficultyAndFileTime 6
  SettingsPageElements.FullScreenTwiceStillAsksAndYesAutosavesAndQuits 6
)
while(qv_test_costs)
  list(POP_FRONT qv_test_costs qv_name qv_cost)
  set_tests_properties(${qv_name} PROPERTIES COST ${qv_cost})
endwhile()

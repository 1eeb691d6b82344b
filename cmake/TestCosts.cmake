# Read by ctest once the test programs have listed their tests. ctest -j starts the tests of the
# highest cost first; a clean build has no timings of its own, and without them a long test that
# happens to come late runs on alone after the rest are done. These are the longest tests, with
# about the seconds each takes in a normal build (a sanitizer run takes them in much the same
# order). A test not named here counts as short. After a run, the slowest tests stand at the top
# of `sort -k3 -nr Testing/Temporary/CTestCostData.txt` in the build folder.
set(qv_test_costs
  Playthrough.ACampaignPlayedSavedAndLoadedAgain 22
  LoadGame.HostileFilesFailAndKeepTheRunningGame 15
  ComputerFarmerCampaign.TwoYearsAtSpeed20 13
  TutorialEndToEnd.AFirstStartLeadsThroughEveryStepToTheMenu 12
  ContractsEndToEnd.AcceptFinishAndCollectThroughTheWindow 11
  Determinism.SavedAndContinuedGameEqualsTheLongRun 10
  MainMenuRun.EveryTextReadsOnItsBackground 10
  MenuPagesEndToEnd.SaveLoadAndSettingsThroughTheMenu 10
  MidGameScenario.TwoYearsLeaveABusyMapBesideTheFarmer 8
  SeasonTexts.ASeasonOfTheMidGameShowsNoDictionaryKey 8
  NewGamePages.TheRivalNeverTakesThePlayersColour 6
  MainMenuPictures.TheMenuAndTheNewGamesViewAreDrawn 6
  TerritoryWindowEndToEnd.RentAFieldBesideATownRoadAndGiveItBack 6
  KeptFrame.AKeptOrPartlyDrawnFrameShowsWhatAFullDrawShows 5
  MarketEndToEnd.SellAndContractThroughTheWindowAndKeepItOverASave 5
  BankEndToEnd.ABrokePlayerTakesALoanThatTheClockThenBooks 4
  MainMenuRun.FromTheMenuIntoAGameAndOutThroughQuit 4
  MenuPagesPictures.TheLoadPageTheProgressAndTheSettingsAreDrawn 4
  SummaryEndToEnd.MarchsSummaryTheChartsAndABankruptEnd 4
  ProgramRun.ClosesCleanlyWhenItsWindowIsTakenAwayWhileSoundPlays 4
  TutorialItemConfiguration.OnlyATutorialGameGrowsTheFastCabbageAndCow 4
  FarmersCenterWalk.ThePlayerShopsAndOrdersThroughTheWindow 3
  FieldWorkWalk.ThePlayerPloughsAFieldAnswersAnAlertAndStocksAPen 3
  HeadlessGame.OneSeedPlaysOneMonthInATemporaryUserFolder 3
  HeadlessGame.ANewGameHasItsAchievementsAndTheClockMakesOffers 3
  ItemCardsWalk.ThePlayerUnlocksBuysAndSellsOnTheCards 3
  MenuPagesLargePictures.TheLoadPageKeepsItsCaptionsInsideTheButtons 3
  ProductionEndToEnd.AJuicePlantSetThroughItsWindowMakesJuice 3
  GUIpTutorialPicture.StepTenPointsAtTheLandButton 3
)
while(qv_test_costs)
  list(POP_FRONT qv_test_costs qv_name qv_cost)
  set_tests_properties(${qv_name} PROPERTIES COST ${qv_cost})
endwhile()

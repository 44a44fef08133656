/*
 * Zelvant database: the waste classification codes offered by the code
 * picker (NAR), from the list of waste in Annex 1 of the Bulgarian ordinance
 * on waste classification (Наредба № 2 от 23.07.2014 г. за класификация на
 * отпадъците): the chapters and sub-chapters a metal yard, a vehicle
 * dismantler and a WEEE collector work with, each with all of its codes.
 *
 * CODE is written as in the ordinance: "17" chapter, "17 04" sub-chapter,
 * "17 04 01" code; hazardous codes keep their "*".
 * Rows are inserted flat and hung into the tree at the end: PID is the ID of
 * the row whose code is this code without its last group, 0 for a chapter.
 */

/* 12 Metal working */
INSERT INTO NAR (CODE, TEXT) VALUES ('12', 'ОТПАДЪЦИ ОТ ПРОЦЕСИ НА ФОРМОВАНЕ И ФИЗИЧНО И МЕХАНИЧНО ПОВЪРХНОСТНО ОБРАБОТВАНЕ НА МЕТАЛИ И ПЛАСТМАСИ');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01', 'Отпадъци от формоване и физично и механично повърхностно обработване на метали и пластмаси');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 01', 'Стърготини, стружки и изрезки от черни метали');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 02', 'Прах и частици от черни метали');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 03', 'Стърготини, стружки и изрезки от цветни метали');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 04', 'Прах и частици от цветни метали');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 05', 'Стружки и изрезки от пластмаси');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 06*', 'Отпадъчни минерални масла от машинна обработка, съдържащи халогени (с изключение на емулсии и разтвори)');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 07*', 'Отпадъчни минерални масла от машинна обработка, несъдържащи халогени (с изключение на емулсии и разтвори)');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 08*', 'Отпадъчни емулсии и разтвори от машинна обработка, съдържащи халогени');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 09*', 'Отпадъчни емулсии и разтвори от машинна обработка, несъдържащи халогени');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 10*', 'Синтетични масла от машинна обработка');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 12*', 'Отработени восъци и мазнини');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 13', 'Отпадъци от заваряване');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 14*', 'Утайки от машинна обработка, съдържащи опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 15', 'Утайки от машинна обработка, различни от упоменатите в 12 01 14');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 16*', 'Отпадъчни материали от струйно почистване, съдържащи опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 17', 'Отпадъчни материали от струйно почистване, различни от упоменатите в 12 01 16');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 18*', 'Метални утайки (утайки от шлайфане, хонинговане и лепинговане), съдържащи масла');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 19*', 'Лесно биоразградими машинни масла');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 20*', 'Отработени абразивни материали и шлифовъчни дискове, съдържащи опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 21', 'Отработени абразивни материали и шлифовъчни дискове, различни от упоменатите в 12 01 20');
INSERT INTO NAR (CODE, TEXT) VALUES ('12 01 99', 'Отпадъци, неупоменати другаде');

/* 13 Oils and fuels drained from vehicles */
INSERT INTO NAR (CODE, TEXT) VALUES ('13', 'ОТПАДЪЦИ ОТ МАСЛА И ОТ ТЕЧНИ ГОРИВА (С ИЗКЛЮЧЕНИЕ НА ХРАНИТЕЛНИ МАСЛА И ТЕЗИ ОТ ГЛАВИ 05, 12 И 19)');
INSERT INTO NAR (CODE, TEXT) VALUES ('13 02', 'Отработени моторни и смазочни масла и масла за зъбни предавки');
INSERT INTO NAR (CODE, TEXT) VALUES ('13 02 04*', 'Хлорирани моторни и смазочни масла и масла за зъбни предавки на минерална основа');
INSERT INTO NAR (CODE, TEXT) VALUES ('13 02 05*', 'Нехлорирани моторни и смазочни масла и масла за зъбни предавки на минерална основа');
INSERT INTO NAR (CODE, TEXT) VALUES ('13 02 06*', 'Синтетични моторни и смазочни масла и масла за зъбни предавки');
INSERT INTO NAR (CODE, TEXT) VALUES ('13 02 07*', 'Лесно биоразградими моторни и смазочни масла и масла за зъбни предавки');
INSERT INTO NAR (CODE, TEXT) VALUES ('13 02 08*', 'Други моторни и смазочни масла и масла за зъбни предавки');
INSERT INTO NAR (CODE, TEXT) VALUES ('13 07', 'Отпадъци от течни горива');
INSERT INTO NAR (CODE, TEXT) VALUES ('13 07 01*', 'Мазут и дизелово гориво');
INSERT INTO NAR (CODE, TEXT) VALUES ('13 07 02*', 'Бензин');
INSERT INTO NAR (CODE, TEXT) VALUES ('13 07 03*', 'Други горива (включително смеси)');

/* 14 Refrigerants from air conditioning */
INSERT INTO NAR (CODE, TEXT) VALUES ('14', 'ОТПАДЪЦИ ОТ ОРГАНИЧНИ РАЗТВОРИТЕЛИ, ОХЛАДИТЕЛИ И ПРОПЕЛАНТИ (С ИЗКЛЮЧЕНИЕ НА 07 И 08)');
INSERT INTO NAR (CODE, TEXT) VALUES ('14 06', 'Отпадъчни органични разтворители, охладители и пропеланти за пяна или аерозоли');
INSERT INTO NAR (CODE, TEXT) VALUES ('14 06 01*', 'Хлорофлуоровъглероди, HCFC, HFC');
INSERT INTO NAR (CODE, TEXT) VALUES ('14 06 02*', 'Други халогенирани разтворители и смеси от разтворители');
INSERT INTO NAR (CODE, TEXT) VALUES ('14 06 03*', 'Други разтворители и смеси от разтворители');
INSERT INTO NAR (CODE, TEXT) VALUES ('14 06 04*', 'Утайки или твърди отпадъци, съдържащи халогенирани разтворители');
INSERT INTO NAR (CODE, TEXT) VALUES ('14 06 05*', 'Утайки или твърди отпадъци, съдържащи други разтворители');

/* 15 Packaging */
INSERT INTO NAR (CODE, TEXT) VALUES ('15', 'ОТПАДЪЧНИ ОПАКОВКИ; АБСОРБЕНТИ, КЪРПИ ЗА ИЗБЪРСВАНЕ, ФИЛТЪРНИ МАТЕРИАЛИ И ПРЕДПАЗНО ОБЛЕКЛО, НЕУПОМЕНАТИ ДРУГАДЕ');
INSERT INTO NAR (CODE, TEXT) VALUES ('15 01', 'Опаковки (включително разделно събирани отпадъчни опаковки от бита)');
INSERT INTO NAR (CODE, TEXT) VALUES ('15 01 01', 'Хартиени и картонени опаковки');
INSERT INTO NAR (CODE, TEXT) VALUES ('15 01 02', 'Пластмасови опаковки');
INSERT INTO NAR (CODE, TEXT) VALUES ('15 01 03', 'Опаковки от дървесни материали');
INSERT INTO NAR (CODE, TEXT) VALUES ('15 01 04', 'Метални опаковки');
INSERT INTO NAR (CODE, TEXT) VALUES ('15 01 05', 'Композитни опаковки');
INSERT INTO NAR (CODE, TEXT) VALUES ('15 01 06', 'Смесени опаковки');
INSERT INTO NAR (CODE, TEXT) VALUES ('15 01 07', 'Стъклени опаковки');
INSERT INTO NAR (CODE, TEXT) VALUES ('15 01 09', 'Текстилни опаковки');
INSERT INTO NAR (CODE, TEXT) VALUES ('15 01 10*', 'Опаковки, съдържащи остатъци от опасни вещества или замърсени с опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('15 01 11*', 'Метални опаковки, съдържащи опасна твърда порьозна матрица (например азбест), включително празни контейнери за флуиди под налягане');

/* 16 Vehicles, electrical equipment, batteries, catalysts */
INSERT INTO NAR (CODE, TEXT) VALUES ('16', 'ОТПАДЪЦИ, НЕУПОМЕНАТИ ДРУГАДЕ В СПИСЪКА');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01', 'Излезли от употреба превозни средства от различни видове транспорт (включително извънпътна техника) и отпадъци от разкомплектоване на излезли от употреба превозни средства и от поддръжка на превозни средства (с изключение на 13, 14, 16 06 и 16 08)');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 03', 'Излезли от употреба гуми');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 04*', 'Излезли от употреба превозни средства');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 06', 'Излезли от употреба превозни средства, които не съдържат течности или други опасни компоненти');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 07*', 'Маслени филтри');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 08*', 'Компоненти, съдържащи живак');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 09*', 'Компоненти, съдържащи PCB');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 10*', 'Експлозивни компоненти (например въздушни възглавници)');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 11*', 'Спирачни накладки, съдържащи азбест');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 12', 'Спирачни накладки, различни от упоменатите в 16 01 11');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 13*', 'Спирачни течности');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 14*', 'Антифризни течности, съдържащи опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 15', 'Антифризни течности, различни от упоменатите в 16 01 14');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 16', 'Резервоари за втечнен газ');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 17', 'Черни метали');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 18', 'Цветни метали');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 19', 'Пластмаси');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 20', 'Стъкло');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 21*', 'Опасни компоненти, различни от упоменатите в кодове от 16 01 07 до 16 01 11, 16 01 13 и 16 01 14');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 22', 'Компоненти, неупоменати другаде');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 01 99', 'Отпадъци, неупоменати другаде');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 02', 'Отпадъци от електрическо и електронно оборудване');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 02 09*', 'Трансформатори и кондензатори, съдържащи PCB');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 02 10*', 'Излязло от употреба оборудване, съдържащо или замърсено с PCB, различно от упоменатото в 16 02 09');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 02 11*', 'Излязло от употреба оборудване, съдържащо хлорофлуоровъглероди, HCFC, HFC');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 02 12*', 'Излязло от употреба оборудване, съдържащо свободен азбест');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 02 13*', 'Излязло от употреба оборудване, съдържащо опасни компоненти, различни от упоменатите в кодове от 16 02 09 до 16 02 12');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 02 14', 'Излязло от употреба оборудване, различно от упоменатото в кодове от 16 02 09 до 16 02 13');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 02 15*', 'Опасни компоненти, отстранени от излязло от употреба оборудване');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 02 16', 'Компоненти, отстранени от излязло от употреба оборудване, различни от упоменатите в 16 02 15');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 05', 'Газове в контейнери под налягане и излезли от употреба химикали');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 05 04*', 'Газове в контейнери под налягане (включително халони), съдържащи опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 05 05', 'Газове в контейнери под налягане, различни от упоменатите в 16 05 04');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 05 06*', 'Лабораторни химикали, състоящи се от или съдържащи опасни вещества, включително смеси от лабораторни химикали');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 05 07*', 'Излезли от употреба неорганични химикали, състоящи се от или съдържащи опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 05 08*', 'Излезли от употреба органични химикали, състоящи се от или съдържащи опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 05 09', 'Излезли от употреба химикали, различни от упоменатите в 16 05 06, 16 05 07 или 16 05 08');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 06', 'Батерии и акумулатори');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 06 01*', 'Оловни акумулаторни батерии');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 06 02*', 'Никел-кадмиеви батерии');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 06 03*', 'Живак-съдържащи батерии');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 06 04', 'Алкални батерии (с изключение на 16 06 03)');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 06 05', 'Други батерии и акумулатори');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 06 06*', 'Разделно събирани електролити от батерии и акумулатори');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 08', 'Отработени катализатори');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 08 01', 'Отработени катализатори, съдържащи злато, сребро, рений, родий, паладий, иридий или платина (с изключение на 16 08 07)');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 08 02*', 'Отработени катализатори, съдържащи опасни преходни метали или опасни съединения на преходни метали');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 08 03', 'Отработени катализатори, съдържащи преходни метали или съединения на преходни метали, неупоменати другаде');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 08 04', 'Отработени катализатори от каталитичен крекинг в кипящ слой (с изключение на 16 08 07)');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 08 05*', 'Отработени катализатори, съдържащи фосфорна киселина');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 08 06*', 'Отработени течности, използвани като катализатори');
INSERT INTO NAR (CODE, TEXT) VALUES ('16 08 07*', 'Отработени катализатори, замърсени с опасни вещества');

/* 17 Metals from construction and demolition */
INSERT INTO NAR (CODE, TEXT) VALUES ('17', 'СТРОИТЕЛНИ ОТПАДЪЦИ И ОТПАДЪЦИ ОТ РАЗРУШАВАНЕ НА СГРАДИ (ВКЛЮЧИТЕЛНО ИЗКОПАНИ ЗЕМНИ МАСИ ОТ ЗАМЪРСЕНИ ТЕРЕНИ)');
INSERT INTO NAR (CODE, TEXT) VALUES ('17 04', 'Метали (включително техните сплави)');
INSERT INTO NAR (CODE, TEXT) VALUES ('17 04 01', 'Мед, бронз, месинг');
INSERT INTO NAR (CODE, TEXT) VALUES ('17 04 02', 'Алуминий');
INSERT INTO NAR (CODE, TEXT) VALUES ('17 04 03', 'Олово');
INSERT INTO NAR (CODE, TEXT) VALUES ('17 04 04', 'Цинк');
INSERT INTO NAR (CODE, TEXT) VALUES ('17 04 05', 'Желязо и стомана');
INSERT INTO NAR (CODE, TEXT) VALUES ('17 04 06', 'Калай');
INSERT INTO NAR (CODE, TEXT) VALUES ('17 04 07', 'Смеси от метали');
INSERT INTO NAR (CODE, TEXT) VALUES ('17 04 09*', 'Метални отпадъци, замърсени с опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('17 04 10*', 'Кабели, съдържащи масла, каменовъглен катран и други опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('17 04 11', 'Кабели, различни от упоменатите в 17 04 10');

/* 19 Shredding and mechanical treatment */
INSERT INTO NAR (CODE, TEXT) VALUES ('19', 'ОТПАДЪЦИ ОТ СЪОРЪЖЕНИЯ ЗА ТРЕТИРАНЕ НА ОТПАДЪЦИ, ПРЕЧИСТВАТЕЛНИ СТАНЦИИ ЗА ОТПАДЪЧНИ ВОДИ ИЗВЪН МЕСТАТА НА ОБРАЗУВАНЕ И ПРОИЗВОДСТВОТО НА ПИТЕЙНА ВОДА И ВОДА ЗА ПРОМИШЛЕНИ ЦЕЛИ');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 10', 'Отпадъци от раздробяване на отпадъци, съдържащи метали');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 10 01', 'Отпадъци от желязо и стомана');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 10 02', 'Отпадъци от цветни метали');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 10 03*', 'Лека фракция и прах, съдържащи опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 10 04', 'Лека фракция и прах, различни от упоменатите в 19 10 03');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 10 05*', 'Други фракции, съдържащи опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 10 06', 'Други фракции, различни от упоменатите в 19 10 05');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 12', 'Отпадъци от механично третиране на отпадъци (например сортиране, раздробяване, уплътняване, пелетизиране), неупоменати другаде');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 12 01', 'Хартия и картон');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 12 02', 'Черни метали');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 12 03', 'Цветни метали');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 12 04', 'Пластмаса и каучук');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 12 05', 'Стъкло');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 12 06*', 'Дървесина, съдържаща опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 12 07', 'Дървесина, различна от упоменатата в 19 12 06');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 12 08', 'Текстилни материали');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 12 09', 'Минерали (например пясък, камъни)');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 12 10', 'Горими отпадъци (горива, получени от отпадъци)');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 12 11*', 'Други отпадъци (включително смеси от материали) от механично третиране на отпадъци, съдържащи опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('19 12 12', 'Други отпадъци (включително смеси от материали) от механично третиране на отпадъци, различни от упоменатите в 19 12 11');

/* 20 Municipal waste */
INSERT INTO NAR (CODE, TEXT) VALUES ('20', 'БИТОВИ ОТПАДЪЦИ (ОТПАДЪЦИ ОТ ДОМАКИНСТВАТА И ПОДОБНИ ОТПАДЪЦИ ОТ ТЪРГОВСКИ И ПРОМИШЛЕНИ ОБЕКТИ, И ОТ ОБЕКТИ НА АДМИНИСТРАЦИЯТА), ВКЛЮЧИТЕЛНО РАЗДЕЛНО СЪБИРАНИ ФРАКЦИИ');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01', 'Разделно събирани фракции (с изключение на 15 01)');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 01', 'Хартия и картон');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 02', 'Стъкло');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 08', 'Биоразградими отпадъци от кухни и заведения за обществено хранене');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 10', 'Облекла');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 11', 'Текстилни материали');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 13*', 'Разтворители');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 14*', 'Киселини');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 15*', 'Основи');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 17*', 'Фотохимикали');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 19*', 'Пестициди');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 21*', 'Флуоресцентни тръби и други отпадъци, съдържащи живак');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 23*', 'Излязло от употреба оборудване, съдържащо хлорофлуоровъглероди');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 25', 'Хранителни масла и мазнини');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 26*', 'Масла и мазнини, различни от упоменатите в 20 01 25');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 27*', 'Бои, мастила, лепила и смоли, съдържащи опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 28', 'Бои, мастила, лепила и смоли, различни от упоменатите в 20 01 27');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 29*', 'Перилни и почистващи препарати, съдържащи опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 30', 'Перилни и почистващи препарати, различни от упоменатите в 20 01 29');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 31*', 'Цитотоксични и цитостатични лекарствени продукти');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 32', 'Лекарствени продукти, различни от упоменатите в 20 01 31');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 33*', 'Батерии и акумулатори, включени в 16 06 01, 16 06 02 или 16 06 03, както и несортирани батерии и акумулатори, съдържащи такива батерии');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 34', 'Батерии и акумулатори, различни от упоменатите в 20 01 33');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 35*', 'Излязло от употреба електрическо и електронно оборудване, различно от упоменатото в 20 01 21 и 20 01 23, съдържащо опасни компоненти');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 36', 'Излязло от употреба електрическо и електронно оборудване, различно от упоменатото в 20 01 21, 20 01 23 и 20 01 35');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 37*', 'Дървесина, съдържаща опасни вещества');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 38', 'Дървесина, различна от упоменатата в 20 01 37');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 39', 'Пластмаси');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 40', 'Метали');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 41', 'Отпадъци от почистване на комини');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 01 99', 'Други фракции, неупоменати другаде');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 03', 'Други битови отпадъци');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 03 01', 'Смесени битови отпадъци');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 03 02', 'Отпадъци от пазари');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 03 03', 'Отпадъци от почистване на улици');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 03 04', 'Утайки от септични ями');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 03 06', 'Отпадъци от почистване на канализация');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 03 07', 'Обемни отпадъци');
INSERT INTO NAR (CODE, TEXT) VALUES ('20 03 99', 'Битови отпадъци, неупоменати другаде');

/* Hang every row under its parent: the code without its last group. */
UPDATE NAR C
   SET C.PID = CASE
           WHEN CHAR_LENGTH(TRIM(TRAILING '*' FROM C.CODE)) <= 2 THEN 0
           ELSE COALESCE(
               (SELECT P.ID FROM NAR P
                 WHERE P.CODE = LEFT(TRIM(TRAILING '*' FROM C.CODE),
                                     CHAR_LENGTH(TRIM(TRAILING '*' FROM C.CODE)) - 3)),
               0)
       END
 WHERE C.PID IS NULL;

COMMIT;

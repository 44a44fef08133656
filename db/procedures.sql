/*
 * Zelvant database: the selectable procedures behind the stock reports, the
 * purchase and sale lists, the cash book and the counterparty search. The
 * program only selects from them.
 *
 * Common rules of the stock procedures (NAL, NAL1, NAL_QTY):
 *   - incoming = lines of purchase documents (DOC.DOCTYPE 0),
 *     outgoing = lines of sale documents (DOC.DOCTYPE 1);
 *   - deleted documents (DOCVOID 1), deleted lines (ITEM.VOID 1) and
 *     annulled documents (ANUL 1) never count; ANUL NULL or 0 is valid.
 *     This is the one rule of every report: the purchase protocols and the
 *     cash book leave annulled documents out as well, so a stock report and
 *     a protocol of the same month agree; lists by number show them marked;
 *   - purchases numbered 0 (made from vehicle certificates) do count:
 *     the goods really came in;
 *   - PSKLID 0 = all sites, otherwise that site only;
 *   - quantities are ITEM.QTY, values ITEM.TOT (the lines' own totals in leva).
 *
 * Price of an article in leva (NOMPRC): P1 when it is not 0, else P2 times
 * the euro rate, else P3 times the dollar rate, else 0; the rate is that of
 * the latest RATIO row dated on or before the day the procedure prices on,
 * and a missing rate gives 0. Rounded to 5 decimals, as the program's own
 * article price is.
 *
 * The stock before a period comes from the openings kept per year
 * (derived.sql), so a report reads its own year, not the whole history.
 * Every statement that takes one site or all is written twice, once per
 * case, so that each reads through the index that fits it.
 */

SET TERM ^ ;

/*
 * STOCK_LINES(PFROM, PDATE1, PDATE2, PSKLID): the counted lines dated
 * PFROM..PDATE2, summed per article:
 *   NSQTY  incoming minus outgoing quantity of the lines dated before PDATE1
 *   DTQTY, DTPRC / KTQTY, KTPRC  quantity and TOT of the incoming / outgoing
 *          lines dated from PDATE1 on
 *   CNT    how many lines
 * A NULL PDATE1 puts no line on either side (CNT still counts them).
 */
CREATE OR ALTER PROCEDURE STOCK_LINES (
    PFROM  DATE,
    PDATE1 DATE,
    PDATE2 DATE,
    PSKLID INTEGER)
RETURNS (
    PLID  INTEGER,
    NSQTY DOUBLE PRECISION,
    DTQTY DOUBLE PRECISION,
    DTPRC DOUBLE PRECISION,
    KTQTY DOUBLE PRECISION,
    KTPRC DOUBLE PRECISION,
    CNT   INTEGER)
AS
BEGIN
    IF (PSKLID = 0) THEN
        FOR SELECT I.PLID,
                   SUM(IIF(D.DOCDATE < :PDATE1,
                           IIF(D.DOCTYPE = 0, 1, -1) * COALESCE(I.QTY, 0), 0)),
                   SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 0, COALESCE(I.QTY, 0), 0)),
                   SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 0, COALESCE(I.TOT, 0), 0)),
                   SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 1, COALESCE(I.QTY, 0), 0)),
                   SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 1, COALESCE(I.TOT, 0), 0)),
                   COUNT(*)
              FROM DOC D
              JOIN ITEM I ON I.DOCID = D.ID
             WHERE D.DOCDATE BETWEEN :PFROM AND :PDATE2
               AND D.DOCTYPE IN (0, 1)
               AND D.DOCVOID = 0
               AND (D.ANUL IS NULL OR D.ANUL = 0)
               AND I.VOID = 0
             GROUP BY I.PLID
              INTO :PLID, :NSQTY, :DTQTY, :DTPRC, :KTQTY, :KTPRC, :CNT
        DO
            SUSPEND;
    ELSE
        FOR SELECT I.PLID,
                   SUM(IIF(D.DOCDATE < :PDATE1,
                           IIF(D.DOCTYPE = 0, 1, -1) * COALESCE(I.QTY, 0), 0)),
                   SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 0, COALESCE(I.QTY, 0), 0)),
                   SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 0, COALESCE(I.TOT, 0), 0)),
                   SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 1, COALESCE(I.QTY, 0), 0)),
                   SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 1, COALESCE(I.TOT, 0), 0)),
                   COUNT(*)
              FROM DOC D
              JOIN ITEM I ON I.DOCID = D.ID
             WHERE D.SKLID = :PSKLID
               AND D.DOCTYPE IN (0, 1)
               AND D.DOCDATE BETWEEN :PFROM AND :PDATE2
               AND D.DOCVOID = 0
               AND (D.ANUL IS NULL OR D.ANUL = 0)
               AND I.VOID = 0
             GROUP BY I.PLID
              INTO :PLID, :NSQTY, :DTQTY, :DTPRC, :KTQTY, :KTPRC, :CNT
        DO
            SUSPEND;
END^

/* STOCK_NUMBERS(PNUM1, PNUM2, PSKLID): the counted lines of the documents
   numbered PNUM1..PNUM2, dated any day, summed per article as in
   STOCK_LINES with every line in the period. */
CREATE OR ALTER PROCEDURE STOCK_NUMBERS (
    PNUM1  BIGINT,
    PNUM2  BIGINT,
    PSKLID INTEGER)
RETURNS (
    PLID  INTEGER,
    DTQTY DOUBLE PRECISION,
    DTPRC DOUBLE PRECISION,
    KTQTY DOUBLE PRECISION,
    KTPRC DOUBLE PRECISION)
AS
BEGIN
    IF (PSKLID = 0) THEN
        FOR SELECT I.PLID,
                   SUM(IIF(D.DOCTYPE = 0, COALESCE(I.QTY, 0), 0)),
                   SUM(IIF(D.DOCTYPE = 0, COALESCE(I.TOT, 0), 0)),
                   SUM(IIF(D.DOCTYPE = 1, COALESCE(I.QTY, 0), 0)),
                   SUM(IIF(D.DOCTYPE = 1, COALESCE(I.TOT, 0), 0))
              FROM DOC D
              JOIN ITEM I ON I.DOCID = D.ID
             WHERE D.DOCNUM BETWEEN :PNUM1 AND :PNUM2
               AND D.DOCTYPE IN (0, 1)
               AND D.DOCVOID = 0
               AND (D.ANUL IS NULL OR D.ANUL = 0)
               AND I.VOID = 0
             GROUP BY I.PLID
              INTO :PLID, :DTQTY, :DTPRC, :KTQTY, :KTPRC
        DO
            SUSPEND;
    ELSE
        FOR SELECT I.PLID,
                   SUM(IIF(D.DOCTYPE = 0, COALESCE(I.QTY, 0), 0)),
                   SUM(IIF(D.DOCTYPE = 0, COALESCE(I.TOT, 0), 0)),
                   SUM(IIF(D.DOCTYPE = 1, COALESCE(I.QTY, 0), 0)),
                   SUM(IIF(D.DOCTYPE = 1, COALESCE(I.TOT, 0), 0))
              FROM DOC D
              JOIN ITEM I ON I.DOCID = D.ID
             WHERE D.SKLID = :PSKLID
               AND D.DOCNUM BETWEEN :PNUM1 AND :PNUM2
               AND D.DOCTYPE IN (0, 1)
               AND D.DOCVOID = 0
               AND (D.ANUL IS NULL OR D.ANUL = 0)
               AND I.VOID = 0
             GROUP BY I.PLID
              INTO :PLID, :DTQTY, :DTPRC, :KTQTY, :KTPRC
        DO
            SUSPEND;
END^

/* STOCK_ARTICLE(PLID, REUR, RUSD): an article's name, unit and price in
   leva at the given rates. */
CREATE OR ALTER PROCEDURE STOCK_ARTICLE (
    PLID INTEGER,
    REUR DOUBLE PRECISION,
    RUSD DOUBLE PRECISION)
RETURNS (
    NOMNAME VARCHAR(192),
    NOMMR   VARCHAR(8),
    NOMPRC  DOUBLE PRECISION)
AS
DECLARE VARIABLE P1 DOUBLE PRECISION;
DECLARE VARIABLE P2 DOUBLE PRECISION;
DECLARE VARIABLE P3 DOUBLE PRECISION;
BEGIN
    SELECT TEXT, MR, P1, P2, P3 FROM PL WHERE ID = :PLID
        INTO :NOMNAME, :NOMMR, :P1, :P2, :P3;
    NOMPRC = ROUND(CASE
                       WHEN COALESCE(P1, 0) <> 0 THEN P1
                       WHEN COALESCE(P2, 0) <> 0 THEN P2 * COALESCE(REUR, 0)
                       WHEN COALESCE(P3, 0) <> 0 THEN P3 * COALESCE(RUSD, 0)
                       ELSE 0
                   END, 5);
END^

/*
 * NAL(PDATE1, PDATE2, PSKLID): stock movement per article.
 *
 * One row per article (ITEM.PLID) with any counted line dated up to PDATE2.
 *   NOMID    the article (PL.ID)
 *   NOMNAME  PL.TEXT, NOMMR PL.MR
 *   NOMPRC   the article's price in leva, with the rates valid on PDATE2
 *   NSQTY    opening stock: incoming minus outgoing quantity dated before
 *            PDATE1
 *   NSPRC    NSQTY x NOMPRC (stock valued at the current price)
 *   DTQTY    incoming quantity dated PDATE1..PDATE2 (both included)
 *   DTPRC    sum of TOT of those incoming lines (what was actually paid)
 *   KTQTY    outgoing quantity dated PDATE1..PDATE2
 *   KTPRC    sum of TOT of those outgoing lines (what was actually charged)
 *   KSQTY    closing stock: NSQTY + DTQTY - KTQTY
 *   KSPRC    KSQTY x NOMPRC
 * A NULL date gives no movement in the period (and no rows for PDATE2).
 *
 * Lines dated before 1 January of the opening's year come from the kept
 * openings; that year's own lines up to PDATE2 are read through the
 * documents' (site, type, date) or date index.
 */
CREATE OR ALTER PROCEDURE NAL (
    PDATE1 DATE,
    PDATE2 DATE,
    PSKLID INTEGER)
RETURNS (
    NOMID   INTEGER,
    NOMNAME VARCHAR(192),
    NOMMR   VARCHAR(8),
    NOMPRC  DOUBLE PRECISION,
    NSQTY   DOUBLE PRECISION,
    NSPRC   DOUBLE PRECISION,
    DTQTY   DOUBLE PRECISION,
    DTPRC   DOUBLE PRECISION,
    KTQTY   DOUBLE PRECISION,
    KTPRC   DOUBLE PRECISION,
    KSQTY   DOUBLE PRECISION,
    KSPRC   DOUBLE PRECISION)
AS
DECLARE VARIABLE REUR DOUBLE PRECISION;
DECLARE VARIABLE RUSD DOUBLE PRECISION;
DECLARE VARIABLE SLO INTEGER;
DECLARE VARIABLE SHI INTEGER;
DECLARE VARIABLE D0 DATE;
DECLARE VARIABLE JAN1 DATE;
DECLARE VARIABLE YB SMALLINT;
DECLARE VARIABLE K SMALLINT;
DECLARE VARIABLE KEPT DOUBLE PRECISION;
DECLARE VARIABLE G1 INTEGER;
DECLARE VARIABLE G2 INTEGER;
DECLARE VARIABLE N INTEGER;
BEGIN
    PSKLID = COALESCE(PSKLID, 0);
    IF (PDATE2 IS NULL) THEN
        EXIT;
    SLO = IIF(PSKLID = 0, -2147483648, PSKLID);
    SHI = IIF(PSKLID = 0, 2147483647, PSKLID);
    /* Opening at D0: the lines before it are those before PDATE1 and not
       after PDATE2. With no PDATE1 nothing lies before it. */
    D0 = IIF(PDATE1 < PDATE2, PDATE1, PDATE2);
    KEPT = IIF(PDATE1 IS NULL, 0, 1);
    YB = EXTRACT(YEAR FROM D0);
    JAN1 = D0 - EXTRACT(YEARDAY FROM D0);

    SELECT FIRST 1 REUR, RUSD FROM RATIO
        WHERE RDATE <= :PDATE2 ORDER BY RDATE DESC
        INTO :REUR, :RUSD;
    EXECUTE PROCEDURE OPENING_REFRESH('S');

    /* A fold committed by another seat while the opening is read would count
       its rows twice or not at all: read again when GEN moved meanwhile.
       The grouping sorts all its input before the first row comes out. */
    WHILE (TRUE) DO
    BEGIN
        SELECT GEN, LASTYR FROM OPENING_STATE WHERE KIND = 'S' INTO :G1, :K;
        K = IIF(K < YB, K, YB);
        N = 0;
        FOR SELECT M.PLID, SUM(M.NSQTY), SUM(M.DTQTY), SUM(M.DTPRC), SUM(M.KTQTY),
                   SUM(M.KTPRC)
              FROM (SELECT O.ARTID AS PLID, O.QTY * :KEPT AS NSQTY, 0e0 AS DTQTY,
                           0e0 AS DTPRC, 0e0 AS KTQTY, 0e0 AS KTPRC, O.CNT
                      FROM OPENING O
                     WHERE O.KIND = 'S' AND O.YR = :K AND O.SKLID BETWEEN :SLO AND :SHI
                    UNION ALL
                    SELECT J.ARTID, J.QTY * :KEPT, 0, 0, 0, 0, J.CNT
                      FROM OPENING_MOVE J
                     WHERE J.KIND = 'S' AND J.YR < :YB AND J.SKLID BETWEEN :SLO AND :SHI
                    UNION ALL
                    SELECT L.PLID, L.NSQTY, L.DTQTY, L.DTPRC, L.KTQTY, L.KTPRC, L.CNT
                      FROM STOCK_LINES(:JAN1, :PDATE1, :PDATE2, :PSKLID) L) M
             GROUP BY M.PLID
            HAVING SUM(M.CNT) > 0
              INTO :NOMID, :NSQTY, :DTQTY, :DTPRC, :KTQTY, :KTPRC
        DO
        BEGIN
            IF (N = 0) THEN
            BEGIN
                SELECT GEN FROM OPENING_STATE WHERE KIND = 'S' INTO :G2;
                IF (G2 <> G1) THEN
                    LEAVE;
            END
            N = N + 1;
            EXECUTE PROCEDURE STOCK_ARTICLE(:NOMID, :REUR, :RUSD)
                RETURNING_VALUES :NOMNAME, :NOMMR, :NOMPRC;
            KSQTY = NSQTY + DTQTY - KTQTY;
            NSPRC = NSQTY * NOMPRC;
            KSPRC = KSQTY * NOMPRC;
            SUSPEND;
        END
        IF (N > 0) THEN
            EXIT;
        SELECT GEN FROM OPENING_STATE WHERE KIND = 'S' INTO :G2;
        IF (G2 = G1) THEN
            EXIT;
    END
END^

/*
 * NAL1(PNUM1, PNUM2, PSKLID): movement per article over a range of
 * document numbers instead of dates.
 *
 * Counts the lines of the documents of both types whose DOCNUM lies in
 * PNUM1..PNUM2 (both included), dated any day; one row per article found.
 * Columns as in NAL, except:
 *   NSQTY, NSPRC  0: a number range has no "before"
 *   KSQTY         DTQTY - KTQTY (the net movement of those documents)
 *   NOMPRC        priced with the rates valid today
 */
CREATE OR ALTER PROCEDURE NAL1 (
    PNUM1  BIGINT,
    PNUM2  BIGINT,
    PSKLID INTEGER)
RETURNS (
    NOMID   INTEGER,
    NOMNAME VARCHAR(192),
    NOMMR   VARCHAR(8),
    NOMPRC  DOUBLE PRECISION,
    NSQTY   DOUBLE PRECISION,
    NSPRC   DOUBLE PRECISION,
    DTQTY   DOUBLE PRECISION,
    DTPRC   DOUBLE PRECISION,
    KTQTY   DOUBLE PRECISION,
    KTPRC   DOUBLE PRECISION,
    KSQTY   DOUBLE PRECISION,
    KSPRC   DOUBLE PRECISION)
AS
DECLARE VARIABLE REUR DOUBLE PRECISION;
DECLARE VARIABLE RUSD DOUBLE PRECISION;
BEGIN
    SELECT FIRST 1 REUR, RUSD FROM RATIO
        WHERE RDATE <= CURRENT_DATE ORDER BY RDATE DESC
        INTO :REUR, :RUSD;
    FOR SELECT PLID, DTQTY, DTPRC, KTQTY, KTPRC
          FROM STOCK_NUMBERS(:PNUM1, :PNUM2, COALESCE(:PSKLID, 0))
          INTO :NOMID, :DTQTY, :DTPRC, :KTQTY, :KTPRC
    DO
    BEGIN
        EXECUTE PROCEDURE STOCK_ARTICLE(:NOMID, :REUR, :RUSD)
            RETURNING_VALUES :NOMNAME, :NOMMR, :NOMPRC;
        NSQTY = 0;
        NSPRC = 0;
        KSQTY = DTQTY - KTQTY;
        KSPRC = KSQTY * NOMPRC;
        SUSPEND;
    END
END^

/*
 * NAL_QTY(PDATE1, PDATE2, PSKLID): stock quantities per article.
 *
 * The rows and quantities of NAL (NSQTY opening before PDATE1, DTQTY / KTQTY
 * incoming / outgoing in PDATE1..PDATE2, KSQTY closing at PDATE2), without
 * values, plus the article's waste code CODE1 and its name TEXT1 (from PL).
 */
CREATE OR ALTER PROCEDURE NAL_QTY (
    PDATE1 DATE,
    PDATE2 DATE,
    PSKLID INTEGER)
RETURNS (
    NOMID   INTEGER,
    NOMNAME VARCHAR(192),
    NOMMR   VARCHAR(8),
    NSQTY   DOUBLE PRECISION,
    DTQTY   DOUBLE PRECISION,
    KTQTY   DOUBLE PRECISION,
    KSQTY   DOUBLE PRECISION,
    CODE1   VARCHAR(16),
    TEXT1   VARCHAR(192))
AS
BEGIN
    FOR SELECT N.NOMID, N.NOMNAME, N.NOMMR, N.NSQTY, N.DTQTY, N.KTQTY, N.KSQTY,
               P.CODE1, P.TEXT1
          FROM NAL(:PDATE1, :PDATE2, :PSKLID) N
          LEFT JOIN PL P ON P.ID = N.NOMID
          INTO :NOMID, :NOMNAME, :NOMMR, :NSQTY, :DTQTY, :KTQTY, :KSQTY,
               :CODE1, :TEXT1
    DO
        SUSPEND;
END^

/*
 * DOC_LIST_SUMS(PSKLID, PTYPE, PLODATE, PHIDATE): for the purchase and sale
 * lists, one row per live document of a site and type dated in the window,
 * with the sums of its live lines (ITEM.VOID 0), all read in one pass:
 *   SUMTOT, SUMQTY                  sum of TOT and of QTY
 *   SUMTOTPOZITIVE, SUMQTYPOZITIVE  the same over the lines with TOT > 0
 *   AVGPRCPOZITIVE                  average PRC of the lines with TOT > 0
 * NULL where there is no such line. The list computes AVGPRC itself from
 * SUMTOT and SUMQTY.
 */
CREATE OR ALTER PROCEDURE DOC_LIST_SUMS (
    PSKLID  INTEGER,
    PTYPE   SMALLINT,
    PLODATE DATE,
    PHIDATE DATE)
RETURNS (
    DOCID          INTEGER,
    SUMTOT         DOUBLE PRECISION,
    SUMQTY         DOUBLE PRECISION,
    SUMTOTPOZITIVE DOUBLE PRECISION,
    SUMQTYPOZITIVE DOUBLE PRECISION,
    AVGPRCPOZITIVE DOUBLE PRECISION)
AS
BEGIN
    /* A document's lines at a time: grouping the window's lines instead
       would sort them all. */
    FOR SELECT ID FROM DOC
         WHERE SKLID = :PSKLID AND DOCTYPE = :PTYPE AND DOCDATE BETWEEN :PLODATE AND :PHIDATE
           AND DOCVOID = 0
          INTO :DOCID
    DO
    BEGIN
        SELECT SUM(TOT), SUM(QTY), SUM(IIF(TOT > 0, TOT, NULL)), SUM(IIF(TOT > 0, QTY, NULL)),
               AVG(IIF(TOT > 0, PRC, NULL))
          FROM ITEM
         WHERE DOCID = :DOCID AND VOID = 0
          INTO :SUMTOT, :SUMQTY, :SUMTOTPOZITIVE, :SUMQTYPOZITIVE, :AVGPRCPOZITIVE;
        SUSPEND;
    END
END^

/*
 * KASA(PDATE1, PDATE2, PSKLID, PFILTER): the rows of the cash book.
 *
 * Every live cash order (KK, DOCVOID 0) dated PDATE1..PDATE2, of one site or
 * of all (PSKLID 0), whose NOTE matches the LIKE pattern PFILTER (a NULL NOTE
 * is taken as ''; a NULL pattern matches everything). All payment ways are
 * returned; the cash book itself keeps PAYWAY 'В БРОЙ'. Rows come by date,
 * receipts before expenses, then by ID.
 *   ID, SKLID       the order and its site; SKLAD the site's name (SKL.NAM)
 *   DOCKIND         'ПКО' for a receipt order (DOCTYPE 0), 'РКО' for an
 *                   expense order (DOCTYPE 1)
 *   DOCTEXT, NOTE, DOCDATE, PAYWAY, PAYCUR, CNAME, CEGN  copied from KK
 *   DOCTIME         NULL: orders carry no time of day
 *   DOCNUMDT        the number of a receipt order, else NULL
 *   DOCNUMKT        the number of an expense order, else NULL
 *   CASHDT, CASHKT  PAYSUM of a receipt / expense order paid 'В БРОЙ', else 0
 *   BANKDT, BANKKT  PAYSUM of a receipt / expense order paid any other way
 *                   (or with no way given), else 0
 *   FPRINTED, ANUL  the order's flags; an annulled order (ANUL 1) is still
 *                   returned, with 0 in all four amounts
 *   POZ             DOCTYPE: the order within a day, receipts first
 */
CREATE OR ALTER PROCEDURE KASA (
    PDATE1  DATE,
    PDATE2  DATE,
    PSKLID  INTEGER,
    PFILTER VARCHAR(1024))
RETURNS (
    ID       INTEGER,
    SKLID    INTEGER,
    SKLAD    VARCHAR(64),
    DOCKIND  VARCHAR(8),
    DOCTEXT  VARCHAR(255),
    NOTE     VARCHAR(255),
    DOCDATE  DATE,
    DOCTIME  TIME,
    PAYWAY   VARCHAR(16),
    PAYCUR   VARCHAR(8),
    CNAME    VARCHAR(64),
    CEGN     VARCHAR(16),
    DOCNUMDT INTEGER,
    DOCNUMKT INTEGER,
    CASHDT   DOUBLE PRECISION,
    CASHKT   DOUBLE PRECISION,
    BANKDT   DOUBLE PRECISION,
    BANKKT   DOUBLE PRECISION,
    FPRINTED SMALLINT,
    ANUL     SMALLINT,
    POZ      SMALLINT)
AS
DECLARE VARIABLE DOCTYPE SMALLINT;
DECLARE VARIABLE DOCNUM INTEGER;
DECLARE VARIABLE PAYSUM DOUBLE PRECISION;
DECLARE VARIABLE CASH SMALLINT;
BEGIN
    PSKLID = COALESCE(PSKLID, 0);
    PFILTER = COALESCE(PFILTER, '%');
    DOCTIME = NULL;

    FOR SELECT K.ID, K.SKLID, S.NAM, K.DOCTYPE,
               SUBSTRING(K.DOCTEXT FROM 1 FOR 255), K.NOTE, K.DOCDATE,
               K.PAYWAY, K.PAYCUR, K.CNAME, SUBSTRING(K.CEGN FROM 1 FOR 16),
               K.DOCNUM, COALESCE(K.PAYSUM, 0), K.FPRINTED, K.ANUL
          FROM KK K
          LEFT JOIN SKL S ON S.ID = K.SKLID
         WHERE K.DOCDATE BETWEEN :PDATE1 AND :PDATE2
           AND K.DOCVOID = 0
           AND (:PSKLID = 0 OR K.SKLID = :PSKLID)
           AND COALESCE(K.NOTE, '') LIKE :PFILTER
         ORDER BY K.DOCDATE, K.DOCTYPE, K.ID
          INTO :ID, :SKLID, :SKLAD, :DOCTYPE,
               :DOCTEXT, :NOTE, :DOCDATE,
               :PAYWAY, :PAYCUR, :CNAME, :CEGN,
               :DOCNUM, :PAYSUM, :FPRINTED, :ANUL
    DO
    BEGIN
        DOCKIND = CASE DOCTYPE WHEN 0 THEN 'ПКО' WHEN 1 THEN 'РКО' ELSE NULL END;
        DOCNUMDT = IIF(DOCTYPE = 0, DOCNUM, NULL);
        DOCNUMKT = IIF(DOCTYPE = 1, DOCNUM, NULL);
        IF (ANUL = 1) THEN
            PAYSUM = 0;
        CASH = IIF(PAYWAY = 'В БРОЙ', 1, 0);
        CASHDT = IIF(DOCTYPE = 0 AND CASH = 1, PAYSUM, 0);
        CASHKT = IIF(DOCTYPE = 1 AND CASH = 1, PAYSUM, 0);
        BANKDT = IIF(DOCTYPE = 0 AND CASH = 0, PAYSUM, 0);
        BANKKT = IIF(DOCTYPE = 1 AND CASH = 0, PAYSUM, 0);
        POZ = DOCTYPE;
        SUSPEND;
    END
END^

/*
 * CALC_SALDO(PSKLID, PDATE, PFILTER): the cash balance at the end of PDATE.
 *
 * SUMM = PAYSUM of the receipt orders minus PAYSUM of the expense orders
 * that are live (DOCVOID 0), not annulled (ANUL 0 or NULL), paid 'В БРОЙ',
 * dated on or before PDATE, of one site or of all (PSKLID 0), and whose NOTE
 * contains PFILTER. PFILTER is the operator's plain text; it is matched as
 * NOTE LIKE '%' || PFILTER || '%', exactly as the cash book's rows are, so
 * the balance and the rows always agree. Empty or NULL = no filter.
 * Always one row; 0 when nothing counts or PDATE is NULL.
 *
 * Orders dated before 1 January of PDATE's year come from the kept
 * openings (per description when there is a filter); that year's own orders
 * are read through the cash book's (site, date) or date index.
 */
CREATE OR ALTER PROCEDURE CALC_SALDO (
    PSKLID  INTEGER,
    PDATE   DATE,
    PFILTER VARCHAR(1024))
RETURNS (
    SUMM DOUBLE PRECISION)
AS
DECLARE VARIABLE PAT VARCHAR(1026);
DECLARE VARIABLE SLO INTEGER;
DECLARE VARIABLE SHI INTEGER;
DECLARE VARIABLE JAN1 DATE;
DECLARE VARIABLE YB SMALLINT;
DECLARE VARIABLE K SMALLINT;
DECLARE VARIABLE G1 INTEGER;
DECLARE VARIABLE G2 INTEGER;
DECLARE VARIABLE KEPT DOUBLE PRECISION;
DECLARE VARIABLE MOVED DOUBLE PRECISION;
BEGIN
    PSKLID = COALESCE(PSKLID, 0);
    SUMM = 0;
    IF (PDATE IS NULL) THEN
    BEGIN
        SUSPEND;
        EXIT;
    END
    PAT = '%' || COALESCE(PFILTER, '') || '%';
    SLO = IIF(PSKLID = 0, -2147483648, PSKLID);
    SHI = IIF(PSKLID = 0, 2147483647, PSKLID);
    YB = EXTRACT(YEAR FROM PDATE);
    JAN1 = PDATE - EXTRACT(YEARDAY FROM PDATE);
    EXECUTE PROCEDURE OPENING_REFRESH('C');

    /* Read again when another seat's fold moved GEN meanwhile (see NAL). */
    WHILE (TRUE) DO
    BEGIN
        SELECT GEN, LASTYR FROM OPENING_STATE WHERE KIND = 'C' INTO :G1, :K;
        K = IIF(K < YB, K, YB);
        /* '' exactly: a filter of blanks still asks for blanks. */
        IF (CHAR_LENGTH(COALESCE(PFILTER, '')) = 0) THEN
            SELECT SUM(QTY) FROM OPENING
             WHERE KIND = 'C' AND YR = :K AND SKLID BETWEEN :SLO AND :SHI
              INTO :KEPT;
        ELSE
            SELECT SUM(SUMM) FROM CASH_NOTE_YEAR
             WHERE SKLID BETWEEN :SLO AND :SHI AND YR < :YB AND NOTE LIKE :PAT
              INTO :KEPT;
        SELECT SUM(QTY) FROM OPENING_MOVE
         WHERE KIND = 'C' AND YR < :YB AND SKLID BETWEEN :SLO AND :SHI AND NOTE LIKE :PAT
          INTO :MOVED;
        SELECT GEN FROM OPENING_STATE WHERE KIND = 'C' INTO :G2;
        IF (G2 = G1) THEN
            LEAVE;
    END

    IF (PSKLID = 0) THEN
        SELECT SUM(IIF(K.DOCTYPE = 0, K.PAYSUM, -K.PAYSUM))
          FROM KK K
         WHERE K.DOCDATE BETWEEN :JAN1 AND :PDATE
           AND K.DOCTYPE IN (0, 1)
           AND K.DOCVOID = 0
           AND (K.ANUL IS NULL OR K.ANUL = 0)
           AND K.PAYWAY = 'В БРОЙ'
           AND COALESCE(K.NOTE, '') LIKE :PAT
          INTO :SUMM;
    ELSE
        SELECT SUM(IIF(K.DOCTYPE = 0, K.PAYSUM, -K.PAYSUM))
          FROM KK K
         WHERE K.SKLID = :PSKLID
           AND K.DOCDATE BETWEEN :JAN1 AND :PDATE
           AND K.DOCTYPE IN (0, 1)
           AND K.DOCVOID = 0
           AND (K.ANUL IS NULL OR K.ANUL = 0)
           AND K.PAYWAY = 'В БРОЙ'
           AND COALESCE(K.NOTE, '') LIKE :PAT
          INTO :SUMM;
    SUMM = COALESCE(KEPT, 0) + COALESCE(MOVED, 0) + COALESCE(SUMM, 0);
    SUSPEND;
END^

/*
 * SEARCH_KEYS(PDOC, PMPS, PEEO, PKK, T): the counterparty keys (CPARTY) of
 * the kinds switched on that contain T, each with its latest live document
 * MAXID, read down the key's descending index; keys no live document
 * carries give no row.
 */
CREATE OR ALTER PROCEDURE SEARCH_KEYS (
    PDOC INTEGER,
    PMPS INTEGER,
    PEEO INTEGER,
    PKK  INTEGER,
    T    VARCHAR(64))
RETURNS (
    KIND   VARCHAR(10),
    CNAME  VARCHAR(64),
    CFIRMA VARCHAR(64),
    MAXID  INTEGER)
AS
DECLARE VARIABLE CEGN VARCHAR(64);
DECLARE VARIABLE CNUM VARCHAR(16);
BEGIN
    FOR SELECT DISTINCT C.KIND, C.CEGN, C.CNAME, C.CFIRMA, C.CNUM
          FROM CPARTY C
         WHERE C.CNAME CONTAINING :T OR C.CEGN CONTAINING :T
            OR C.CFIRMA CONTAINING :T OR C.CNUM CONTAINING :T
          INTO :KIND, :CEGN, :CNAME, :CFIRMA, :CNUM
    DO
    BEGIN
        MAXID = NULL;
        IF (KIND = 'SCRAP' AND PDOC = 1) THEN
            SELECT FIRST 1 ID FROM DOC
             WHERE CNAME IS NOT DISTINCT FROM :CNAME AND CEGN IS NOT DISTINCT FROM :CEGN
               AND CFIRMA IS NOT DISTINCT FROM :CFIRMA AND CINZDDS IS NOT DISTINCT FROM :CNUM
               AND DOCVOID = 0
             ORDER BY CNAME DESC, CEGN DESC, CFIRMA DESC, CINZDDS DESC, ID DESC
              INTO :MAXID;
        ELSE IF (KIND = 'IUMPS' AND PMPS = 1) THEN
            SELECT FIRST 1 ID FROM MPS
             WHERE CNAME IS NOT DISTINCT FROM :CNAME AND CEGN IS NOT DISTINCT FROM :CEGN
               AND CFIRMA IS NOT DISTINCT FROM :CFIRMA AND CFINZDDS IS NOT DISTINCT FROM :CNUM
               AND DOCVOID = 0
             ORDER BY CNAME DESC, CEGN DESC, CFIRMA DESC, CFINZDDS DESC, ID DESC
              INTO :MAXID;
        ELSE IF (KIND = 'IUEEO' AND PEEO = 1) THEN
            SELECT FIRST 1 ID FROM EEO
             WHERE CNAME IS NOT DISTINCT FROM :CNAME AND CEGN IS NOT DISTINCT FROM :CEGN
               AND CFIRMA IS NOT DISTINCT FROM :CFIRMA AND CFINZDDS IS NOT DISTINCT FROM :CNUM
               AND DOCVOID = 0
             ORDER BY CNAME DESC, CEGN DESC, CFIRMA DESC, CFINZDDS DESC, ID DESC
              INTO :MAXID;
        ELSE IF (KIND = 'KNIGA' AND PKK = 1) THEN
            SELECT FIRST 1 ID FROM KK
             WHERE CNAME IS NOT DISTINCT FROM :CNAME AND CEGN IS NOT DISTINCT FROM :CEGN
               AND CFIRMA IS NOT DISTINCT FROM :CFIRMA AND CFINZDDS IS NOT DISTINCT FROM :CNUM
               AND DOCVOID = 0
             ORDER BY CNAME DESC, CEGN DESC, CFIRMA DESC, CFINZDDS DESC, ID DESC
              INTO :MAXID;
        IF (MAXID IS NOT NULL) THEN
            SUSPEND;
    END
END^

/*
 * SEARCH(PDOC, PMPS, PEEO, PKK, PTEXT): counterparties found in documents.
 *
 * Each flag set to 1 switches on one kind of documents: PDOC purchases and
 * sales (DOC, KIND 'SCRAP'), PMPS vehicle certificates (MPS, 'IUMPS'), PEEO
 * WEEE receptions (EEO, 'IUEEO'), PKK cash orders (KK, 'KNIGA'). Only live
 * rows (DOCVOID 0) are searched; annulled ones count.
 *
 * PTEXT (blanks around it ignored) is looked for anywhere, ignoring case
 * (Cyrillic included), in the person's name CNAME, civil number CEGN,
 * company name CFIRMA and company number: DOC.CINZDDS on purchases and
 * sales (where the forms write it), CFINZDDS elsewhere. An empty PTEXT
 * returns nothing.
 *
 * Rows with the same CEGN, CNAME, CFIRMA and company number are one
 * counterparty; per counterparty and kind one row describes its latest
 * document (the greatest ID):
 *   KIND                 'SCRAP', 'IUMPS', 'IUEEO' or 'KNIGA'
 *   CFIRMA, CNAME, CADR, CEGN, CFMOL, CFADR  from that document
 *   CFINZDDS             its company number (DOC.CINZDDS for 'SCRAP')
 *   MAXID, MAXDOCNUM, MAXDOCDATE  its ID, number and date
 * Rows come ordered by KIND, then by name (CNAME, then CFIRMA).
 *
 * The keys are read from CPARTY (derived.sql), not from every document.
 */
CREATE OR ALTER PROCEDURE SEARCH (
    PDOC  INTEGER,
    PMPS  INTEGER,
    PEEO  INTEGER,
    PKK   INTEGER,
    PTEXT VARCHAR(64))
RETURNS (
    KIND       VARCHAR(10),
    CFIRMA     VARCHAR(64),
    CNAME      VARCHAR(64),
    CADR       VARCHAR(64),
    CEGN       VARCHAR(16),
    CFINZDDS   VARCHAR(16),
    CFMOL      VARCHAR(64),
    CFADR      VARCHAR(64),
    MAXID      INTEGER,
    MAXDOCNUM  BIGINT,  -- document numbers are 64-bit
    MAXDOCDATE DATE)
AS
DECLARE VARIABLE T VARCHAR(64);
BEGIN
    T = TRIM(COALESCE(PTEXT, ''));
    IF (T = '') THEN
        EXIT;

    FOR SELECT KIND, MAXID
          FROM SEARCH_KEYS(:PDOC, :PMPS, :PEEO, :PKK, :T)
         ORDER BY KIND, CNAME, CFIRMA, MAXID DESC
          INTO :KIND, :MAXID
    DO
    BEGIN
        IF (KIND = 'SCRAP') THEN
            SELECT CFIRMA, CNAME, CADR, SUBSTRING(CEGN FROM 1 FOR 16), CINZDDS,
                   CFMOL, CFADR, DOCNUM, DOCDATE
              FROM DOC WHERE ID = :MAXID
              INTO :CFIRMA, :CNAME, :CADR, :CEGN, :CFINZDDS,
                   :CFMOL, :CFADR, :MAXDOCNUM, :MAXDOCDATE;
        ELSE IF (KIND = 'IUMPS') THEN
            SELECT CFIRMA, CNAME, CADR, CEGN, CFINZDDS,
                   CFMOL, CFADR, DOCNUM, DOCDATE
              FROM MPS WHERE ID = :MAXID
              INTO :CFIRMA, :CNAME, :CADR, :CEGN, :CFINZDDS,
                   :CFMOL, :CFADR, :MAXDOCNUM, :MAXDOCDATE;
        ELSE IF (KIND = 'IUEEO') THEN
            SELECT CFIRMA, CNAME, CADR, CEGN, CFINZDDS,
                   CFMOL, CFADR, DOCNUM, DOCDATE
              FROM EEO WHERE ID = :MAXID
              INTO :CFIRMA, :CNAME, :CADR, :CEGN, :CFINZDDS,
                   :CFMOL, :CFADR, :MAXDOCNUM, :MAXDOCDATE;
        ELSE
            SELECT CFIRMA, CNAME, CADR, SUBSTRING(CEGN FROM 1 FOR 16), CFINZDDS,
                   CFMOL, CFADR, DOCNUM, DOCDATE
              FROM KK WHERE ID = :MAXID
              INTO :CFIRMA, :CNAME, :CADR, :CEGN, :CFINZDDS,
                   :CFMOL, :CFADR, :MAXDOCNUM, :MAXDOCDATE;
        SUSPEND;
    END
END^

SET TERM ; ^

COMMIT;
